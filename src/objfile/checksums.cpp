#include <algorithm>
#include <bit>
#include <cstring>

#include "common/byte_range.h"
#include "objfile/objfile.h"

namespace korvex {

namespace {

static_assert(std::endian::native == std::endian::little, "the sums read words as little-endian");

constexpr uint64_t kLowBytes = 0x00FF00FF00FF00FF;
// Words summed into 16-bit lanes before the lanes are folded: 128 * 2 * 255 stays below 2^16.
constexpr size_t kWordsPerFold = 128;

uint32_t FoldLanes(uint64_t lanes) {
  return static_cast<uint32_t>((lanes & 0xFFFF) + (lanes >> 16 & 0xFFFF) + (lanes >> 32 & 0xFFFF) +
                               (lanes >> 48));
}

// The bytes at even and at odd distance from `bytes`, summed eight bytes a load: an image is
// megabytes, and a byte a step costs most of a load's time.
void SumByParity(const uint8_t* bytes, size_t count, uint32_t& even, uint32_t& odd) {
  size_t i = 0;
  while (count - i >= 8) {
    uint64_t evenLanes = 0, oddLanes = 0;
    const size_t words = std::min(kWordsPerFold, (count - i) / 8);
    for (size_t k = 0; k < words; ++k, i += 8) {
      uint64_t word;
      std::memcpy(&word, bytes + i, sizeof word);
      evenLanes += word & kLowBytes;
      oddLanes += word >> 8 & kLowBytes;
    }
    even += FoldLanes(evenLanes);
    odd += FoldLanes(oddLanes);
  }
  for (; i < count; ++i) (i % 2 ? odd : even) += bytes[i];
}

}  // namespace

uint16_t GetBinaryCheckSum(std::span<const uint8_t> buffer, uint32_t first, uint32_t last) {
  size_t begin, end;
  if (!ClipToBuffer(buffer, first, last, begin, end)) return 0;
  uint32_t even = 0, odd = 0;  // 4 MiB of 0xFF stays far below 2^32
  SumByParity(buffer.data() + begin, end - begin, even, odd);
  return static_cast<uint16_t>(even + odd);
}

uint16_t GetNecCheckSum(std::span<const uint8_t> buffer, uint32_t first, uint32_t last) {
  size_t begin, end;
  if (!ClipToBuffer(buffer, first, last, begin, end)) return 0;
  // Little-endian 16-bit words from `first`; a last odd byte counts as a word of its own.
  uint32_t low = 0, high = 0;
  SumByParity(buffer.data() + begin, end - begin, low, high);
  return static_cast<uint16_t>(0u - (low + (high << 8)));
}

}  // namespace korvex
