// A text reader over arbitrary bytes: it must end with a result and never write outside its
// destination, whatever the base. The first four input bytes choose the base.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "objfile/readers.h"

namespace {

constexpr size_t kImageSize = 0x20000;
constexpr size_t kGuard = 256;
constexpr uint8_t kGuardByte = 0xA5;
uint8_t storage[kGuard + kImageSize + kGuard];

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
  std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (file == nullptr) return 0;
  korvex::objfile::ImageSink sink({storage + kGuard, kImageSize}, base);
  const korvex::ReadResult result = korvex::objfile::KORVEX_FUZZ_READER(file, sink);
  std::fclose(file);
  for (size_t i = 0; i < kGuard; ++i)
    if (storage[i] != kGuardByte || storage[kGuard + kImageSize + i] != kGuardByte) std::abort();
  if (!sink.Empty() && sink.HighestOffset() >= kImageSize) std::abort();
  if (result.ok() && result.bytesStored != 0 && sink.Empty()) std::abort();
  return 0;
}
