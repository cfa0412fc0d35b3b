#include "codec/codec.h"

#include <cstring>

#include "codec/crc32.h"
#include "codec/frame_decoder.h"

namespace korvex {
namespace {

size_t Put(uint8_t* out, size_t n, uint8_t byte) {
  if (IsFramingByte(byte)) {
    out[n++] = kFrameEscape;
    byte ^= kEscapeXor;
  }
  out[n++] = byte;
  return n;
}

}  // namespace

uint16_t KorvexEnCodeTxBuffer(const uint8_t* raw, uint8_t* out, uint16_t rawLength) {
  if (rawLength > kMaxRawLength || !out || (!raw && rawLength)) return 0;
  size_t n = 0;
  out[n++] = kFrameStart;
  for (uint16_t i = 0; i < rawLength; ++i) n = Put(out, n, raw[i]);
  const uint32_t check = Crc32Final(Crc32Update(kCrc32Initial, raw, rawLength));
  for (size_t i = 0; i < kLineCheckLength; ++i) n = Put(out, n, static_cast<uint8_t>(check >> (8 * i)));
  out[n++] = kFrameEnd;
  return static_cast<uint16_t>(n);
}

int CheckOnePacketIsReceivedRT(const uint8_t* rx, uint16_t count) {
  return rx && FrameDecoder::HoldsWholeFrame(rx, count) ? 1 : 0;
}

int GetAndDecodePacketFromBuffer(const uint8_t* rx, uint8_t* frame, uint16_t* decodedLength, uint16_t count) {
  if (decodedLength) *decodedLength = 0;
  if (!rx || !frame || !decodedLength) return kResultMalformed;
  FrameDecoder decoder(frame);
  size_t used = 0;
  const FrameDecoder::Outcome outcome = decoder.Feed(rx, count, &used);
  if (outcome == FrameDecoder::Outcome::Frame) *decodedLength = decoder.Length();
  return FrameDecoder::ResultCode(outcome);
}

int KorvexCheckDeviceID(const uint8_t* frame, const uint8_t* name256, int kind) {
  if (!frame || !name256 || name256[0] == 0 || frame[0] != kind) return 1;
  for (size_t i = 0; kDeviceNameAt + i < kProbeReplyLength; ++i) {
    const uint8_t expected = name256[i];
    if (frame[kDeviceNameAt + i] != expected) return 1;
    if (expected == 0) return 0;
  }
  return 1;  // no room left for the terminating zero
}

int KorvexCheckReturnPacketValid(const uint8_t* frame, uint16_t decodedLength) {
  if (!frame || decodedLength < kReplyHeaderLength) return kResultMalformed;
  return frame[kReplyResultAt];
}

}  // namespace korvex
