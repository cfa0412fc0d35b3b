/*
 * Builds the request frames that the tests send and reads the answers back. BuildFrame lays out a
 * raw frame and finishes with Seal, Encode turns it into its form on the line, and DecodeReply
 * undoes that form for what the firmware model returns. Exchange chains these steps for one
 * request. A test that alters a raw frame afterwards has to call Seal again before encoding it, or
 * the checksum no longer fits.
 */
#include "sim_frames.h"

#include <algorithm>
#include <iterator>

#include "codec/codec.h"
#include "device_link/config_frame_constants.h"
#include "device_link/frame_checksum.h"
#include "device_link/frame_layout.h"
#include "sim/chip_sums.h"

namespace korvex::simtest {
namespace {

// A parameter block's start: 256 KiB main flash in 256 blocks, 32 KiB data flash.
constexpr uint8_t kChip[] = {0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x20, 0x00};

}  // namespace

void Seal(Bytes& frame) {
  const size_t n = frame.size();
  // The end index is inclusive: in a 522-byte configuration frame it is 519, and the sum goes low
  // byte first into bytes 520 and 521. The frame must have at least three bytes, or n - 3 wraps.
  const uint16_t sum = FrameChecksum(frame.data(), 0, static_cast<uint32_t>(n - 3));
  frame[n - 2] = static_cast<uint8_t>(sum);
  frame[n - 1] = static_cast<uint8_t>(sum >> 8);
}

Bytes BuildFrame(uint8_t command, uint16_t argument, FrameShape shape, bool extended) {
  size_t length = 0;
  uint8_t mode = extended ? kModeExtended : kModeNormal, kind = kPayloadCommand;
  switch (shape) {
    case FrameShape::Command:
      length = CommandFrameLength(extended);
      break;
    case FrameShape::Programming:
      length = ProgrammingFrameLength(extended);
      kind = kPayloadData;
      break;
    case FrameShape::Download:
      length = 4106;
      mode = 0;
      kind = kPayloadData;
      break;
    case FrameShape::Configuration:
      length = 522;
      mode = 0;
      kind = kPayloadConfig;
      break;
  }
  Bytes frame(length);
  // The filler repeats only every 256 bytes, so data that lands at a shifted offset shows up in a
  // comparison. The header is written after it and overwrites its part.
  for (size_t i = 0; i < length; ++i) frame[i] = static_cast<uint8_t>(i * 7);
  frame[kHeaderCommand] = command;
  frame[kHeaderArgument] = static_cast<uint8_t>(argument);
  frame[kHeaderArgument + 1] = static_cast<uint8_t>(argument >> 8);
  frame[kHeaderFamily] = 7;
  frame[kHeaderChipType] = 0x90;
  frame[kHeaderChipIndex] = 1;
  frame[kHeaderMode] = mode;
  frame[kHeaderPayloadKind] = kind;
  if (shape == FrameShape::Command || shape == FrameShape::Programming) {
    std::copy(std::begin(kChip), std::end(kChip), frame.begin() + kParameterBlockAt);
  }
  if (shape == FrameShape::Configuration) {
    std::copy(std::begin(kConfigTag), std::end(kConfigTag), frame.begin() + kConfigTagAt);
    std::copy(std::begin(kChip), std::end(kChip), frame.begin() + kConfigParameterBlockAt);
    // The Last constants are inclusive, hence the + 1 in both span lengths.
    const uint16_t nec = sim::SpecialSum(
        std::span(frame).subspan(kConfigNecSumFirst, kConfigNecSumLast - kConfigNecSumFirst + 1));
    frame[kConfigNecSumAt] = static_cast<uint8_t>(nec);
    frame[kConfigNecSumAt + 1] = static_cast<uint8_t>(nec >> 8);
    const uint16_t binary = sim::AdditiveSum(
        std::span(frame).subspan(kConfigBinarySumFirst, kConfigBinarySumLast - kConfigBinarySumFirst + 1));
    frame[kConfigBinarySumAt] = static_cast<uint8_t>(binary);
    frame[kConfigBinarySumAt + 1] = static_cast<uint8_t>(binary >> 8);
    // Both sums and this copy read the plain bytes, so the scrambling has to come after them; Seal
    // comes last because it sums the frame as it will be sent.
    std::copy_n(frame.begin() + kConfigCopySource, kConfigCopyLength, frame.begin() + kConfigCopyAt);
    for (size_t i = kConfigScrambledFirst; i <= kConfigScrambledLast; ++i)
      frame[i] ^= ConfigScrambleByte(argument);
  }
  Seal(frame);
  return frame;
}

Bytes Encode(const Bytes& raw) {
  // The encoded length is known only after encoding, so the buffer starts at its full size and is
  // cut to the returned length.
  Bytes out(kCodecBufferSize);
  out.resize(KorvexEnCodeTxBuffer(raw.data(), out.data(), static_cast<uint16_t>(raw.size())));
  return out;
}

Reply DecodeReply(const Bytes& line) {
  Bytes frame(kCodecBufferSize);
  // Starts at zero so that a decoder that reports no length gives an empty frame; check decode
  // before indexing the frame.
  uint16_t length = 0;
  const int code =
      GetAndDecodePacketFromBuffer(line.data(), frame.data(), &length, static_cast<uint16_t>(line.size()));
  frame.resize(length);
  return {code, frame};
}

Reply Exchange(Firmware& firmware, const Bytes& raw) {
  const Bytes line = Encode(raw);
  firmware.Feed(line.data(), line.size());
  return DecodeReply(firmware.TakeOutput());
}

}  // namespace korvex::simtest
