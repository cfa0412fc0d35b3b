#pragma once
// The byte-driven receiver of encoded frames (wire format in codec.h).
#include <cstddef>
#include <cstdint>

#include "codec/codec.h"

namespace korvex {

// What a decoder writes: a frame's raw bytes followed by its check.
inline constexpr size_t kDecoderCapacity = kMaxRawLength + kLineCheckLength;

// The three bytes that never appear unescaped inside a frame: 0x7D, 0x7E, 0x7F.
constexpr bool IsFramingByte(uint8_t byte) { return static_cast<uint8_t>(byte - kFrameEscape) < 3; }

class FrameDecoder {
 public:
  enum class Outcome : uint8_t { NeedMore, Frame, BadCheck, Malformed };

  // out (kDecoderCapacity bytes) receives the frame being decoded from byte 0.
  explicit FrameDecoder(uint8_t* out) : out_(out) {}

  // Takes the next line byte. Anything but NeedMore comes only with an end byte.
  Outcome Feed(uint8_t byte) {
    size_t used = 0;
    return Feed(&byte, 1, &used);
  }
  // Takes bytes until an outcome other than NeedMore, or all of them; *used says how many.
  Outcome Feed(const uint8_t* data, size_t length, size_t* used);

  // The code the codec's exports give an outcome: no whole frame counts as malformed.
  static int ResultCode(Outcome outcome) {
    return outcome == Outcome::Frame      ? kResultOk
           : outcome == Outcome::BadCheck ? kResultBadCheck
                                          : kResultMalformed;
  }

  uint16_t Length() const { return length_; }             // raw length of the last Frame
  bool Hunting() const { return state_ == State::Hunt; }  // between frames
  // Line bytes of the frame being collected, from its start byte; 0 between frames.
  size_t Collected() const { return lineBytes_; }
  // Drops the frame being collected: the next one begins at the next start byte.
  void Reset() {
    state_ = State::Hunt;
    lineBytes_ = 0;
  }
  // Takes a byte that continues a frame's plain run without a call into the decoder; false
  // (nothing taken) for any other byte, which goes to Feed.
  bool TakePlain(uint8_t byte) {
    if (state_ != State::Body || IsFramingByte(byte)) return false;
    Take(byte);
    ++lineBytes_;
    return true;
  }

  // Whether a fresh decoder fed these bytes would come to an outcome: an end byte somewhere
  // after a start byte: the codec's whole-frame check over collected bytes (the host's own
  // receiver, FrameReceiver, decodes as the bytes arrive and needs no such check).
  static bool HoldsWholeFrame(const uint8_t* data, size_t length);

 private:
  enum class State : uint8_t { Hunt, Body, Escape };
  Outcome Step(uint8_t byte);
  void Take(uint8_t byte) {
    if (body_ < kDecoderCapacity) {
      out_[body_++] = byte;
    } else {
      broken_ = true;  // too long: keep delimiting, drop the bytes
    }
  }
  Outcome Finish();

  uint8_t* out_;
  State state_ = State::Hunt;
  bool broken_ = false;
  size_t body_ = 0;       // body bytes taken: raw bytes and check
  size_t lineBytes_ = 0;  // line bytes since the start byte, the start byte included
  uint16_t length_ = 0;
};

}  // namespace korvex
