#include <gtest/gtest.h>

#include <vector>

#include "objfile/objfile.h"

namespace korvex {
namespace {

TEST(Checksums, AdditiveAndSpecialSums) {
  const std::vector<uint8_t> bytes = {0x01, 0x02, 0x03, 0x04, 0x05};
  const std::vector<uint8_t> erased(4 * 1024 * 1024, 0xFF);
  const struct {
    const std::vector<uint8_t>* buffer;
    uint32_t first, last;
    uint16_t additive, special;
  } cases[] = {
      {&bytes, 0, 4, 0x000F, 0xF9F7},  // words 0x0201 + 0x0403 + 0x05 = 0x0609
      {&bytes, 1, 4, 0x000E, 0xF7FA},  // words pair from `first`: 0x0302 + 0x0504
      {&bytes, 2, 2, 0x0003, 0xFFFD},
      {&bytes, 3, 2, 0, 0},                     // empty range
      {&bytes, 3, 0xFFFFFFFF, 0x0009, 0xFAFC},  // cut at the end of the buffer
      {&bytes, 5, 9, 0, 0},                     // wholly outside
      {&erased, 0, 0x3FFFFF, 0x0000, 0x0000},   // 4 Mi * 0xFF and 2 Mi * 0xFFFF are 0 mod 2^16
      {&erased, 0, 0x3FFFE, 0xFF01, 0xFF00},    // odd length: the last byte alone
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetBinaryCheckSum(*c.buffer, c.first, c.last), c.additive) << c.first << ".." << c.last;
    EXPECT_EQ(GetNecCheckSum(*c.buffer, c.first, c.last), c.special) << c.first << ".." << c.last;
  }
}

TEST(Checksums, SpecialSumSeesSwappedNeighbours) {
  const std::vector<uint8_t> a = {0x12, 0x34}, b = {0x34, 0x12};
  EXPECT_EQ(GetBinaryCheckSum(a, 0, 1), GetBinaryCheckSum(b, 0, 1));
  EXPECT_NE(GetNecCheckSum(a, 0, 1), GetNecCheckSum(b, 0, 1));
}

// The sums read eight bytes at a time: every start, length and tail against a byte at a time.
TEST(Checksums, WordWiseSumsMatchTheBytewiseDefinition) {
  std::vector<uint8_t> bytes(4096);
  uint32_t x = 7;
  for (auto& b : bytes) b = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 16);
  for (uint32_t first : {0u, 1u, 2u, 7u, 8u, 9u, 1023u})
    for (uint32_t length : {1u, 2u, 7u, 8u, 9u, 15u, 16u, 17u, 1024u, 2048u, 2049u, 2900u}) {
      const uint32_t last = first + length - 1;
      uint32_t additive = 0, special = 0;
      for (uint32_t i = first; i <= last; ++i) {
        additive += bytes[i];
        special += (i - first) % 2 ? uint32_t{bytes[i]} << 8 : bytes[i];
      }
      EXPECT_EQ(GetBinaryCheckSum(bytes, first, last), static_cast<uint16_t>(additive))
          << first << "+" << length;
      EXPECT_EQ(GetNecCheckSum(bytes, first, last), static_cast<uint16_t>(0u - special))
          << first << "+" << length;
    }
}

}  // namespace
}  // namespace korvex
