#include <algorithm>
#include <cstdio>

#include "objfile/readers.h"

namespace korvex::objfile {

ReadResult ReadBinary(std::FILE* file, std::span<uint8_t> destination, int32_t& end) {
  ReadResult result;
  const size_t stored = std::fread(destination.data(), 1, destination.size(), file);
  if (std::ferror(file)) {
    result.fault = ReadFault::ReadFailed;
    return result;
  }
  // Count what did not fit, without storing it.
  uint64_t skipped = 0;
  if (stored == destination.size()) {
    char scratch[4096];
    size_t got;
    while ((got = std::fread(scratch, 1, sizeof scratch, file)) > 0) skipped += got;
    if (std::ferror(file)) {
      result.fault = ReadFault::ReadFailed;
      return result;
    }
  }
  result.bytesStored = stored;
  result.bytesSkipped = skipped;
  if (stored == 0 && skipped == 0) {
    result.fault = ReadFault::EmptyFile;
    return result;
  }
  result.highestAddress = static_cast<uint32_t>(std::min<uint64_t>(stored + skipped, uint64_t{1} << 32) - 1);
  end = static_cast<int32_t>(stored) - 1;
  return result;
}

}  // namespace korvex::objfile
