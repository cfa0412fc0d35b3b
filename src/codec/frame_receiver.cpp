#include "codec/frame_receiver.h"

#include <algorithm>
#include <cstring>

namespace korvex {

FrameReceiver::Outcome FrameReceiver::AppendBytes(const uint8_t* data, size_t length, size_t* used) {
  size_t at = 0;
  Outcome outcome = Outcome::NeedMore;
  while (at < length && outcome == Outcome::NeedMore) {
    // No further than the longest frame's end, so an overlong one is dropped at exactly that byte.
    const size_t room = std::min(length - at, kCodecBufferSize - decoder_.Collected());
    size_t taken = 0;
    outcome = decoder_.Feed(data + at, room, &taken);
    at += taken;
    if (outcome != Outcome::NeedMore) {
      last_ = outcome;
    } else if (decoder_.Collected() >= kCodecBufferSize) {
      decoder_.Reset();
    }
  }
  if (used) *used = at;
  return outcome;
}

int FrameReceiver::TakeFrame(uint8_t* frame, uint16_t* decodedLength) const {
  *decodedLength = 0;
  if (last_ != Outcome::Frame) return FrameDecoder::ResultCode(last_);
  std::memcpy(frame, decoded_.data(), decoder_.Length());
  *decodedLength = decoder_.Length();
  return kResultOk;
}

}  // namespace korvex
