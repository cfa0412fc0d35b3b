#include "codec/frame_decoder.h"

#include "codec/codec.h"
#include "codec/crc32.h"

namespace korvex {

static_assert(kLineCheckLength == sizeof(uint32_t));

FrameDecoder::Outcome FrameDecoder::Feed(uint8_t byte) {
  if (byte == kFrameStart) {  // also inside a frame: the cut frame is dropped
    Begin();
    return Outcome::NeedMore;
  }
  switch (state_) {
    case State::Hunt:
      return Outcome::NeedMore;
    case State::Body:
      if (byte == kFrameEnd) return Finish();
      if (byte == kFrameEscape) {
        state_ = State::Escape;
      } else {
        Take(byte);
      }
      return Outcome::NeedMore;
    case State::Escape: {
      if (byte == kFrameEnd) {
        broken_ = true;
        return Finish();
      }
      const uint8_t value = byte ^ kEscapeXor;
      if (value != kFrameStart && value != kFrameEnd && value != kFrameEscape) broken_ = true;
      Take(value);
      state_ = State::Body;
      return Outcome::NeedMore;
    }
  }
  return Outcome::NeedMore;
}

void FrameDecoder::Begin() {
  state_ = State::Body;
  broken_ = false;
  body_ = 0;
  crc_ = kCrc32Initial;
}

// The newest four body bytes wait in tail_: only once a fifth arrives is the oldest known to be
// a raw byte rather than part of the check.
void FrameDecoder::Take(uint8_t byte) {
  if (body_ >= kMaxRawLength + kLineCheckLength) {
    broken_ = true;  // too long: keep delimiting, drop the bytes
    return;
  }
  uint8_t& slot = tail_[body_ & 3];
  if (body_ >= kLineCheckLength) {
    crc_ = Crc32Update(crc_, slot);
    if (out_) out_[body_ - kLineCheckLength] = slot;
  }
  slot = byte;
  ++body_;
}

FrameDecoder::Outcome FrameDecoder::Finish() {
  state_ = State::Hunt;
  if (broken_ || body_ < kLineCheckLength) return Outcome::Malformed;
  uint32_t check = 0;
  for (uint32_t i = 0; i < kLineCheckLength; ++i)
    check |= static_cast<uint32_t>(tail_[(body_ - kLineCheckLength + i) & 3]) << (8 * i);
  if (check != Crc32Final(crc_)) return Outcome::BadCheck;
  length_ = static_cast<uint16_t>(body_ - kLineCheckLength);
  return Outcome::Frame;
}

}  // namespace korvex
