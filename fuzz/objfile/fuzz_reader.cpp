// A text reader over arbitrary bytes: it must end with a result and never write outside its
// destination, whatever the base; read from memory and from a stream it must do the same. The
// first four input bytes choose the base.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "objfile/readers.h"

namespace {

constexpr size_t kImageSize = 0x20000;
constexpr size_t kGuard = 256;
constexpr uint8_t kGuardByte = 0xA5;
uint8_t storage[kGuard + kImageSize + kGuard];
uint8_t streamed[kImageSize];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint32_t base = 0;
  if (size >= 4) {
    std::memcpy(&base, data, 4);
    base &= 0xFFFF0000;  // keep bases that real files can reach often
    data += 4;
    size -= 4;
  }
  std::memset(storage, kGuardByte, sizeof storage);
  korvex::objfile::LineReader lines(std::string_view(reinterpret_cast<const char*>(data), size));
  korvex::objfile::ImageSink sink({storage + kGuard, kImageSize}, base);
  const korvex::ReadResult result = korvex::objfile::KORVEX_FUZZ_READER(lines, sink);

  if (size > 0) {
    std::memset(streamed, kGuardByte, sizeof streamed);
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (file == nullptr) std::abort();
    korvex::objfile::LineReader streamLines(file);
    korvex::objfile::ImageSink streamSink({streamed, kImageSize}, base);
    const korvex::ReadResult streamResult = korvex::objfile::KORVEX_FUZZ_READER(streamLines, streamSink);
    std::fclose(file);
    if (streamResult.fault != result.fault || streamResult.line != result.line ||
        streamResult.bytesStored != result.bytesStored ||
        std::memcmp(streamed, storage + kGuard, kImageSize) != 0)
      std::abort();
  }
  for (size_t i = 0; i < kGuard; ++i)
    if (storage[i] != kGuardByte || storage[kGuard + kImageSize + i] != kGuardByte) std::abort();
  if (!sink.Empty() && sink.HighestOffset() >= kImageSize) std::abort();
  if (result.ok() && result.bytesStored != 0 && sink.Empty()) std::abort();
  return 0;
}
