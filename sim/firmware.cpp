#include "sim/firmware.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "common/byte_order.h"
#include "device_link/config_frame_constants.h"
#include "device_link/frame_checksum.h"
#include "device_link/frame_layout.h"
#include "sim/firmware_results.h"

namespace korvex {
namespace {

// What each frame shape must look like: lengths and mode bytes in normal and in extended
// frame mode, and the payload kind.
struct ShapeRule {
  size_t length[2];
  uint8_t mode[2];
  uint8_t payloadKind;
};

constexpr ShapeRule kShapeRules[] = {
    /* Command */ {
        {CommandFrameLength(false), CommandFrameLength(true)}, {kModeNormal, kModeExtended}, kPayloadCommand},
    /* Programming */
    {{ProgrammingFrameLength(false), ProgrammingFrameLength(true)},
     {kModeNormal, kModeExtended},
     kPayloadData},
    /* Download */
    {{kParameterBlockAt + kDataBytes + 2, kParameterBlockAt + kDataBytes + 2}, {0, 0}, kPayloadData},
    /* Configuration */ {{kConfigFrameLength, kConfigFrameLength}, {0, 0}, kPayloadConfig},
};
static_assert(std::size(kShapeRules) == static_cast<size_t>(FrameShape::Configuration) + 1);

}  // namespace

Firmware::Firmware(FirmwareOptions options)
    : options_(std::move(options)),
      frame_(kDecoderCapacity),
      decoder_(frame_.data()),
      hungUp_(options_.hangupAfter == 0u),
      encoded_(kCodecBufferSize) {}

void Firmware::Feed(const uint8_t* bytes, size_t length) {
  for (size_t i = 0; i < length && !hungUp_; ++i) {
    const uint8_t byte = bytes[i];
    const bool betweenFrames = decoder_.Hunting();
    const FrameDecoder::Outcome outcome = decoder_.Feed(byte);
    // The probe is sent raw; it can only be told apart between frames.
    if (betweenFrames && byte != kFrameStart) {
      if (MatchProbe(byte)) AnswerProbe();
      continue;
    }
    probeAt_ = 0;
    if (outcome != FrameDecoder::Outcome::NeedMore) AnswerFrame(outcome);
  }
}

std::vector<uint8_t> Firmware::TakeOutput() {
  std::vector<uint8_t> out;
  out.swap(output_);
  duplicateEnd_ = 0;
  return out;
}

std::optional<uint32_t> Firmware::TakeHoldMs() { return std::exchange(holdMs_, std::nullopt); }

void Firmware::ReleaseHeld() {
  output_.insert(output_.end(), held_.begin(), held_.end());
  held_.clear();
  holding_ = false;
}

bool Firmware::MatchProbe(uint8_t byte) {
  if (byte == kProbeFrame[probeAt_]) {
    if (++probeAt_ < sizeof kProbeFrame) return false;
    probeAt_ = 0;
    return true;
  }
  probeAt_ = byte == kProbeFrame[0] ? 1 : 0;
  return false;
}

void Firmware::AnswerProbe() {
  Trace(TraceDirection::ToProgrammer, kProbeFrame);
  ++probesAnswered_;
  std::vector<uint8_t> data(kProbeReplyLength - kReplyHeaderLength, 0);
  data[kReplyVersionCharAt - kReplyHeaderLength] = static_cast<uint8_t>(options_.versionChar);
  const size_t nameRoom = kProbeReplyLength - kDeviceNameAt - 1;  // keeps a terminating zero
  std::copy_n(options_.deviceName.begin(), std::min(options_.deviceName.size(), nameRoom),
              data.begin() + (kDeviceNameAt - kReplyHeaderLength));
  Reply(kIdentificationReply, kResultOk, data);
}

void Firmware::AnswerFrame(FrameDecoder::Outcome outcome) {
  if (outcome == FrameDecoder::Outcome::BadCheck) return Reply(0, kResultBadCheck, {});
  if (outcome == FrameDecoder::Outcome::Malformed) return Reply(0, kResultMalformed, {});

  const size_t length = decoder_.Length();
  Trace(TraceDirection::ToProgrammer, {frame_.data(), length});
  if (length < kReplyHeaderLength) return Reply(length ? frame_[0] : 0, kResultMalformed, {});

  const Request request{frame_[kHeaderCommand], Get16(frame_.data(), kHeaderArgument), frame_.data(), length};
  const Command* command = FindCommand(request.command);
  if (!command) return Reply(request.command, kResultUnknownCommand, {});
  if (const uint8_t broken = CheckFrame(*command, length)) return Reply(request.command, broken, {});

  for (const ErrorCodeFault& fault : options_.errorCodes)
    if (fault.command == request.command && (!fault.argument || *fault.argument == request.argument))
      return Reply(request.command, fault.code, {});

  std::vector<uint8_t> data;
  const uint8_t result = (this->*command->handler)(request, data);
  Reply(request.command, result, data);
}

// 0 when the frame has its command's shape and an intact frame checksum, else the code the
// programmer rejects it with.
uint8_t Firmware::CheckFrame(const Command& command, size_t length) const {
  const ShapeRule& rule = kShapeRules[static_cast<size_t>(command.shape)];
  const size_t mode = Extended() ? 1 : 0;
  if (length != rule.length[mode] || frame_[kHeaderMode] != rule.mode[mode] ||
      frame_[kHeaderPayloadKind] != rule.payloadKind)
    return kResultMalformed;
  const uint16_t stored = Get16(frame_.data(), length - 2);
  if (stored != FrameChecksum(frame_.data(), 0, static_cast<uint32_t>(length - 3))) return kResultBadCheck;
  return 0;
}

void Firmware::Reply(uint8_t command, uint8_t result, const std::vector<uint8_t>& data) {
  const uint32_t request = ++requests_;
  if (options_.silentAfter && request > *options_.silentAfter) return;

  std::vector<uint8_t> raw(kReplyHeaderLength, 0);
  raw[0] = command;
  raw[kReplyResultAt] = result;
  raw.insert(raw.end(), data.begin(), data.end());
  if (options_.shortReply && request == options_.shortReply->request)
    raw.resize(std::min<size_t>(raw.size(), options_.shortReply->bytes));
  const uint16_t n = KorvexEnCodeTxBuffer(raw.data(), encoded_.data(), static_cast<uint16_t>(raw.size()));

  if (options_.corruptReply && request == *options_.corruptReply) {
    // Flip a bit of a plain body byte: the frame stays delimited, its line check fails.
    auto plain = std::find_if(encoded_.begin() + 1, encoded_.begin() + n - 1,
                              [](uint8_t b) { return b < kFrameEscape - 1 || b > kFrameEnd; });
    if (plain != encoded_.begin() + n - 1) *plain ^= 0x01;
  }
  if (options_.delayReply && request == options_.delayReply->request) {
    holding_ = true;
    holdMs_ = options_.delayReply->ms;
  }
  std::vector<uint8_t>& out = holding_ ? held_ : output_;
  if (!duplicate_.empty()) {
    Trace(TraceDirection::ToHost, duplicateRaw_);
    out.insert(out.end(), duplicate_.begin(), duplicate_.end());
    if (!holding_ && duplicateEnd_ == 0 && out.size() == duplicate_.size()) duplicateEnd_ = out.size();
    duplicate_.clear();
  }
  if (options_.noise) AddNoise(out);
  Trace(TraceDirection::ToHost, raw);
  out.insert(out.end(), encoded_.begin(), encoded_.begin() + n);
  if (options_.duplicateReply && request == *options_.duplicateReply) {
    duplicate_.assign(encoded_.begin(), encoded_.begin() + n);
    duplicateRaw_ = raw;
  }
  if (options_.hangupAfter && request >= *options_.hangupAfter) hungUp_ = true;
}

// A burst of junk such as a line picks up: any byte but the start byte, which a receiver
// hunting for a frame skips.
void Firmware::AddNoise(std::vector<uint8_t>& out) {
  auto next = [this] {
    noiseState_ ^= noiseState_ << 13;
    noiseState_ ^= noiseState_ >> 17;
    noiseState_ ^= noiseState_ << 5;
    return noiseState_;
  };
  const uint32_t count = 1 + next() % 16;
  for (uint32_t i = 0; i < count; ++i) {
    const auto byte = static_cast<uint8_t>(next());
    out.push_back(byte == kFrameStart ? 0 : byte);
  }
}

void Firmware::Trace(TraceDirection direction, std::span<const uint8_t> bytes) {
  if (options_.trace) *options_.trace << FrameTraceLine(direction, bytes) << std::flush;
}

}  // namespace korvex
