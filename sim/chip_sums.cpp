#include "sim/chip_sums.h"

#include <array>

namespace korvex::sim {

// Stand-ins with the object-file library's and the CRC unit's arithmetic, until those
// libraries are on main; then these four bodies become calls of theirs.

uint16_t AdditiveSum(std::span<const uint8_t> bytes) {
  uint32_t sum = 0;
  for (uint8_t b : bytes) sum += b;
  return static_cast<uint16_t>(sum);
}

uint16_t SpecialSum(std::span<const uint8_t> bytes) {
  uint32_t sum = 0;
  for (size_t i = 0; i < bytes.size(); i += 2)
    sum += bytes[i] | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0);
  return static_cast<uint16_t>(0u - sum);
}

uint32_t Crc32(std::span<const uint8_t> bytes) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      for (int bit = 0; bit < 8; ++bit) r = r & 0x80000000u ? r << 1 ^ 0x04C11DB7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  uint32_t crc = 0xFFFFFFFF;
  for (uint8_t b : bytes) crc = crc << 8 ^ table[(crc >> 24 ^ b) & 0xFF];
  return crc;
}

uint16_t Crc16(std::span<const uint8_t> bytes) {
  uint16_t r = 0xFFFF;
  for (uint8_t byte : bytes) {
    for (int i = 0; i < 8; ++i) {
      const unsigned d = byte >> i & 1;
      const unsigned bit4 = r >> 4 & 1, bit7 = r >> 7 & 1, bit11 = r >> 11 & 1;
      unsigned n = d;
      n |= (r & 0x0F) << 1;                          // bits 1..4 from 0..3
      n |= (d && !bit4) << 5;
      n |= (r >> 5 & 0x3) << 6;                      // bits 6, 7 from 5, 6
      n |= (bit7 | (d && !bit11)) << 8;
      n |= (r >> 8 & 0x7) << 9;                      // bits 9..11 from 8..10
      n |= (r >> 12 & 0x7) << 13;                    // bits 13..15 from 12..14
      r = static_cast<uint16_t>(n);
    }
  }
  uint16_t reversed = 0;
  for (int i = 0; i < 16; ++i) reversed |= ((r >> i) & 1) << (15 - i);
  return reversed;
}

}  // namespace korvex::sim
