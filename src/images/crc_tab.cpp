#include "images/crc_tab.h"

#include <array>

#include "common/byte_range.h"

namespace korvex {

namespace {

constexpr uint32_t kPolynomial = 0x04C11DB7;

// kTables[0] is the standard table (entry i: the register after shifting i in from the top);
// kTables[k][i] is the register after i followed by k zero bytes.
using CrcTables = std::array<std::array<uint32_t, 256>, 8>;

constexpr CrcTables MakeTables() {
  CrcTables t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t r = i << 24;
    for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ kPolynomial : r << 1;
    t[0][i] = r;
  }
  for (size_t k = 1; k < t.size(); ++k)
    for (uint32_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] << 8) ^ t[0][t[k - 1][i] >> 24];
  return t;
}

constexpr CrcTables kTables = MakeTables();
static_assert(kTables[0][1] == 0x04C11DB7 && kTables[0][2] == 0x09823B6E && kTables[0][3] == 0x0D4326D9);

}  // namespace

uint32_t CalcCRC32(std::span<const uint8_t> buffer, uint32_t first, uint32_t last) {
  uint32_t crc = 0xFFFFFFFF;
  size_t begin, end;
  if (!ClipToBuffer(buffer, first, last, begin, end)) return crc;
  const uint8_t* p = buffer.data() + begin;
  size_t n = end - begin;
  const auto& t = kTables;
  for (; n >= 8; n -= 8, p += 8) {
    const uint32_t high = crc ^ (uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]);
    crc = t[7][high >> 24] ^ t[6][(high >> 16) & 0xFF] ^ t[5][(high >> 8) & 0xFF] ^ t[4][high & 0xFF] ^
          t[3][p[4]] ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
  }
  for (; n > 0; --n, ++p) crc = (crc << 8) ^ t[0][(crc >> 24) ^ *p];
  return crc;
}

uint16_t CalcCRC16(std::span<const uint8_t> buffer, uint32_t first, uint32_t last) {
  uint32_t r = 0xFFFF;
  size_t begin = 0, end = 0;
  if (ClipToBuffer(buffer, first, last, begin, end)) {
    for (size_t i = begin; i < end; ++i) {
      uint32_t byte = buffer[i];
      for (int k = 0; k < 8; ++k, byte >>= 1) {
        const uint32_t d = byte & 1;
        const uint32_t bit5 = d & ~(r >> 4) & 1;
        const uint32_t bit8 = d & ~(r >> 11) & 1;
        // The plain shift puts old bit 4 into bit 5 and old bit 11 into bit 12; both are replaced.
        r = (((r << 1) & 0xEFDE) | d | bit5 << 5 | bit8 << 8);
      }
    }
  }
  uint16_t reversed = 0;
  for (int i = 0; i < 16; ++i) reversed = static_cast<uint16_t>(reversed | ((r >> i) & 1) << (15 - i));
  return reversed;
}

}  // namespace korvex
