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

}  // namespace
}  // namespace korvex
