// The binary reader over arbitrary bytes into a small destination: never past its end.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "objfile/readers.h"

namespace {

constexpr size_t kImageSize = 4096;
uint8_t storage[kImageSize + 64];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::memset(storage, 0xA5, sizeof storage);
  std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (file == nullptr) return 0;
  int32_t end = -2;
  const korvex::ReadResult result = korvex::objfile::ReadBinary(file, {storage, kImageSize}, end);
  std::fclose(file);
  for (size_t i = kImageSize; i < sizeof storage; ++i)
    if (storage[i] != 0xA5) std::abort();
  if (result.ok() && result.bytesStored + result.bytesSkipped != size) std::abort();
  if (result.ok() && end != static_cast<int32_t>(result.bytesStored) - 1) std::abort();
  return 0;
}
