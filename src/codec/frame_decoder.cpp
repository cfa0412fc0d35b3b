#include "codec/frame_decoder.h"

#include <cstring>

#include "codec/crc32.h"

namespace korvex {

static_assert(kFrameEscape + 1 == kFrameStart && kFrameStart + 1 == kFrameEnd, "IsFramingByte");

FrameDecoder::Outcome FrameDecoder::Feed(const uint8_t* data, size_t length, size_t* used) {
  size_t i = 0;
  while (i < length) {
    if (state_ == State::Hunt) {  // skip to the next start byte
      const void* start = std::memchr(data + i, kFrameStart, length - i);
      if (!start) {
        i = length;
        break;
      }
      i = static_cast<size_t>(static_cast<const uint8_t*>(start) - data);
    } else if (state_ == State::Body) {  // plain bytes are the bulk of a frame
      const size_t run = i;
      while (i < length && !IsFramingByte(data[i])) Take(data[i++]);
      lineBytes_ += i - run;
      if (i == length) break;
    }
    const Outcome outcome = Step(data[i++]);
    if (outcome != Outcome::NeedMore) {
      *used = i;
      return outcome;
    }
  }
  *used = i;
  return Outcome::NeedMore;
}

FrameDecoder::Outcome FrameDecoder::Step(uint8_t byte) {
  if (byte == kFrameStart) {  // also inside a frame: the cut frame is dropped
    state_ = State::Body;
    broken_ = false;
    body_ = 0;
    lineBytes_ = 1;
    return Outcome::NeedMore;
  }
  if (state_ != State::Hunt) ++lineBytes_;
  switch (state_) {
    case State::Hunt:
      break;
    case State::Body:
      if (byte == kFrameEnd) return Finish();
      if (byte == kFrameEscape) {
        state_ = State::Escape;
      } else {
        Take(byte);
      }
      break;
    case State::Escape: {
      if (byte == kFrameEnd) {
        broken_ = true;
        return Finish();
      }
      const uint8_t value = byte ^ kEscapeXor;
      if (!IsFramingByte(value)) broken_ = true;
      Take(value);
      state_ = State::Body;
      break;
    }
  }
  return Outcome::NeedMore;
}

FrameDecoder::Outcome FrameDecoder::Finish() {
  Reset();
  if (broken_ || body_ < kLineCheckLength) return Outcome::Malformed;
  const size_t length = body_ - kLineCheckLength;
  uint32_t check = 0;
  for (size_t i = 0; i < kLineCheckLength; ++i) check |= static_cast<uint32_t>(out_[length + i]) << (8 * i);
  if (check != Crc32Final(Crc32Update(kCrc32Initial, out_, length))) return Outcome::BadCheck;
  length_ = static_cast<uint16_t>(length);
  return Outcome::Frame;
}

bool FrameDecoder::HoldsWholeFrame(const uint8_t* data, size_t length) {
  const auto* start = static_cast<const uint8_t*>(std::memchr(data, kFrameStart, length));
  if (!start) return false;
  const size_t after = static_cast<size_t>(start - data) + 1;
  return std::memchr(data + after, kFrameEnd, length - after) != nullptr;
}

}  // namespace korvex
