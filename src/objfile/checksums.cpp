#include "common/byte_range.h"
#include "objfile/objfile.h"

namespace korvex {

uint16_t GetBinaryCheckSum(std::span<const uint8_t> buffer, uint32_t first, uint32_t last) {
  size_t begin, end;
  if (!ClipToBuffer(buffer, first, last, begin, end)) return 0;
  uint32_t sum = 0;  // 4 MiB of 0xFF stays far below 2^32
  for (size_t i = begin; i < end; ++i) sum += buffer[i];
  return static_cast<uint16_t>(sum);
}

uint16_t GetNecCheckSum(std::span<const uint8_t> buffer, uint32_t first, uint32_t last) {
  size_t begin, end;
  if (!ClipToBuffer(buffer, first, last, begin, end)) return 0;
  uint32_t sum = 0;
  size_t i = begin;
  for (; i + 1 < end; i += 2) sum += buffer[i] | uint32_t{buffer[i + 1]} << 8;
  if (i < end) sum += buffer[i];
  return static_cast<uint16_t>(0u - sum);
}

}  // namespace korvex
