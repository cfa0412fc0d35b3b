// Arbitrary line bytes, in chunks chosen by the first input byte, through the host's receive
// path: the receiver that decodes as bytes arrive must come to exactly what collecting, asking
// for a whole frame and decoding from byte 0 come to, at the same chunk, with the same frame.
// Buffers are exactly the host's 16,384 bytes, so any access past them is caught.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "codec/codec.h"
#include "codec/frame_decoder.h"
#include "codec/frame_receiver.h"

using namespace korvex;

namespace {

void CheckDecoded(const uint8_t* frame, uint16_t length) {
  if (length > kMaxRawLength) std::abort();
  // A decoded frame encodes back to a frame that decodes to the same bytes.
  auto encoded = std::make_unique<uint8_t[]>(kCodecBufferSize);
  auto again = std::make_unique<uint8_t[]>(kCodecBufferSize);
  const uint16_t n = KorvexEnCodeTxBuffer(frame, encoded.get(), length);
  uint16_t againLength = 0;
  if (n > kCodecBufferSize || !CheckOnePacketIsReceivedRT(encoded.get(), n) ||
      GetAndDecodePacketFromBuffer(encoded.get(), again.get(), &againLength, n) != 0 ||
      againLength != length || std::memcmp(frame, again.get(), length) != 0)
    std::abort();
  KorvexCheckReturnPacketValid(frame, length);
  static const uint8_t name[kDeviceNameArea] = "Korvex715Car";
  KorvexCheckDeviceID(frame, name, kIdentificationReply);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  uint32_t chunking = data[0] * 2654435761u + 1;  // chunk sizes from 1 to 256, from the first byte
  ++data;
  --size;

  auto rx = std::make_unique<uint8_t[]>(kCodecBufferSize);
  auto frame = std::make_unique<uint8_t[]>(kCodecBufferSize);
  auto received = std::make_unique<uint8_t[]>(kCodecBufferSize);
  static FrameReceiver receiver;  // 8 KiB: kept, and reset for each input
  receiver.Reset();
  size_t count = 0;
  for (size_t at = 0; at < size;) {
    chunking = chunking * 1103515245u + 12345u;
    const size_t chunk = std::min<size_t>(1 + (chunking >> 16) % 256, size - at);
    // Collected and asked after every chunk; when a buffer's worth collects without a whole
    // frame, the bytes from the last start byte are kept (none, when that is the first byte).
    int code = -1;
    uint16_t length = 0;
    for (size_t taken = 0; taken < chunk && code < 0;) {
      const size_t n = std::min(chunk - taken, kCodecBufferSize - count);
      std::memcpy(rx.get() + count, data + at + taken, n);
      count += n;
      taken += n;
      // The quick whole-frame check must agree with what the decoder makes of the same bytes:
      // here when it finds a frame, and through the receiver below when it does not (decoding
      // the whole buffer after every chunk would cost more than everything else together).
      const bool whole = CheckOnePacketIsReceivedRT(rx.get(), static_cast<uint16_t>(count)) != 0;
      if (whole) {
        FrameDecoder probe(frame.get());
        size_t used = 0;
        if (probe.Feed(rx.get(), count, &used) == FrameDecoder::Outcome::NeedMore) std::abort();
        code = GetAndDecodePacketFromBuffer(rx.get(), frame.get(), &length, static_cast<uint16_t>(count));
        count = 0;
      } else if (count == kCodecBufferSize) {
        const auto* start = static_cast<const uint8_t*>(memrchr(rx.get(), kFrameStart, count));
        const size_t from = start && start != rx.get() ? static_cast<size_t>(start - rx.get()) : count;
        std::memmove(rx.get(), rx.get() + from, count - from);
        count -= from;
      }
    }
    const bool outcome = receiver.Append(data + at, chunk) != FrameReceiver::Outcome::NeedMore;
    at += chunk;
    if (outcome != (code >= 0)) std::abort();
    if (!outcome) {
      const auto* start = static_cast<const uint8_t*>(memrchr(rx.get(), kFrameStart, count));
      if (receiver.Collected() != (start ? count - static_cast<size_t>(start - rx.get()) : 0)) std::abort();
      continue;
    }
    uint16_t receivedLength = 0;
    if (receiver.TakeFrame(received.get(), &receivedLength) != code || receivedLength != length ||
        std::memcmp(received.get(), frame.get(), length) != 0 || receiver.Collected() != 0)
      std::abort();
    if (code == kResultOk) {
      CheckDecoded(frame.get(), length);
    } else if (code != kResultBadCheck && code != kResultMalformed) {
      std::abort();
    }
  }

  // The same bytes as one stream, as the programmer's side reads them.
  auto out = std::make_unique<uint8_t[]>(kDecoderCapacity);
  FrameDecoder decoder(out.get());
  for (size_t i = 0; i < size; ++i)
    if (decoder.Feed(data[i]) == FrameDecoder::Outcome::Frame) CheckDecoded(out.get(), decoder.Length());
  return 0;
}
