#pragma once
// The byte-driven receiver of encoded frames (wire format in codec.h).
#include <cstdint>

namespace korvex {

class FrameDecoder {
 public:
  enum class Outcome : uint8_t { NeedMore, Frame, BadCheck, Malformed };

  // out receives the raw bytes of the frame being decoded, from byte 0; it must hold
  // kMaxRawLength bytes. With no out the decoder only delimits and checks.
  explicit FrameDecoder(uint8_t* out = nullptr) : out_(out) {}

  // Takes the next line byte. Anything but NeedMore comes only with an end byte.
  Outcome Feed(uint8_t byte);

  uint16_t Length() const { return length_; }  // raw length of the last Frame
  bool Hunting() const { return state_ == State::Hunt; }  // between frames

 private:
  enum class State : uint8_t { Hunt, Body, Escape };
  void Begin();
  void Take(uint8_t byte);
  Outcome Finish();

  uint8_t* out_;
  State state_ = State::Hunt;
  bool broken_ = false;
  uint32_t body_ = 0;    // body bytes taken: raw bytes and check
  uint32_t crc_ = 0;
  uint8_t tail_[4] = {};  // the last four body bytes: the check, once the end byte comes
  uint16_t length_ = 0;
};

}  // namespace korvex
