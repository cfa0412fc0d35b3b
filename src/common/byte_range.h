#pragma once
// The inclusive address range [first..last] of the checksum and CRC routines, clipped to a buffer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace korvex {

// The part of [first..last] inside the buffer, as a half-open [begin, end); false when none is.
inline bool ClipToBuffer(std::span<const uint8_t> buffer, uint32_t first, uint32_t last, size_t& begin,
                         size_t& end) {
  if (last < first || first >= buffer.size()) return false;
  begin = first;
  end = std::min<size_t>(size_t{last} + 1, buffer.size());
  return true;
}

}  // namespace korvex
