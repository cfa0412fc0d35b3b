#pragma once
// The host's receiving side: line chunks as they arrive, each byte decoded once, whatever the
// chunking. It keeps the decoder's state between chunks and holds the last whole frame.
#include <array>
#include <cstddef>
#include <cstdint>

#include "codec/codec.h"
#include "codec/frame_decoder.h"

namespace korvex {

class FrameReceiver {
 public:
  using Outcome = FrameDecoder::Outcome;

  // Takes a chunk up to the end byte of the first frame it completes; an outcome other than
  // NeedMore says that frame came, and *used (when given) how many bytes of the chunk it took:
  // the caller decides whether the bytes behind it matter. A frame that has run to
  // kCodecBufferSize line bytes without an end cannot be one the programmer sent: it is
  // dropped, and a start byte after it opens the next frame.
  Outcome Append(const uint8_t* data, size_t length, size_t* used = nullptr) {
    // One byte a chunk is what a slow line delivers: a plain byte of a frame costs no call.
    if (length == 1 && decoder_.Collected() + 1 < kCodecBufferSize && decoder_.TakePlain(*data)) {
      if (used) *used = 1;
      return Outcome::NeedMore;
    }
    return AppendBytes(data, length, used);
  }

  // The last outcome's frame into `frame` (kCodecBufferSize bytes) with its length, and its code
  // as GetAndDecodePacketFromBuffer gives it: kResultOk, kResultBadCheck or kResultMalformed.
  int TakeFrame(uint8_t* frame, uint16_t* decodedLength) const;

  // Line bytes of the frame being collected, from its start byte; 0 between frames.
  size_t Collected() const { return decoder_.Collected(); }
  // Drops the frame being collected: the next one starts at the next start byte.
  void Reset() { decoder_.Reset(); }

 private:
  Outcome AppendBytes(const uint8_t* data, size_t length, size_t* used);

  std::array<uint8_t, kDecoderCapacity> decoded_{};
  FrameDecoder decoder_{decoded_.data()};
  Outcome last_ = Outcome::NeedMore;
};

}  // namespace korvex
