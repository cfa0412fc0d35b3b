#include "sim/chip_sums.h"

#include <array>

#include "objfile/objfile.h"

namespace korvex::sim {

uint16_t AdditiveSum(std::span<const uint8_t> bytes) {
  return bytes.empty() ? 0 : GetBinaryCheckSum(bytes, 0, static_cast<uint32_t>(bytes.size() - 1));
}

uint16_t SpecialSum(std::span<const uint8_t> bytes) {
  return bytes.empty() ? 0 : GetNecCheckSum(bytes, 0, static_cast<uint32_t>(bytes.size() - 1));
}

// Stand-ins with the CRC unit's arithmetic until the images library is on main; then these
// two bodies become calls of its CalcCRC32 and CalcCRC16.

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
