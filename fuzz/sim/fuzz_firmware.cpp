// Arbitrary line bytes into the simulated programmer, in chunks chosen by the first input
// byte: whatever comes in, everything it sends back is a sequence of good frames.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "codec/codec.h"
#include "codec/frame_decoder.h"
#include "sim/firmware.h"

using namespace korvex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  uint32_t chunking = data[0] * 2654435761u + 1;
  ++data;
  --size;

  Firmware firmware;
  std::vector<uint8_t> out;
  for (size_t at = 0; at < size;) {
    chunking = chunking * 1103515245u + 12345u;
    const size_t chunk = std::min<size_t>(1 + (chunking >> 16) % 512, size - at);
    firmware.Feed(data + at, chunk);
    at += chunk;
    const std::vector<uint8_t> reply = firmware.TakeOutput();
    out.insert(out.end(), reply.begin(), reply.end());
  }

  std::vector<uint8_t> frame(kDecoderCapacity);
  FrameDecoder decoder(frame.data());
  for (uint8_t byte : out) {
    const FrameDecoder::Outcome outcome = decoder.Feed(byte);
    if (outcome == FrameDecoder::Outcome::NeedMore) continue;
    if (outcome != FrameDecoder::Outcome::Frame || decoder.Length() < kReplyHeaderLength) std::abort();
  }
  if (!decoder.Hunting()) std::abort();  // every reply is complete
  return 0;
}
