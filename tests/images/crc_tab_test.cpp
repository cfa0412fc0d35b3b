#include "images/crc_tab.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvex {
namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(CrcTab, CheckValues) {
  const std::vector<uint8_t> digits = Bytes("123456789");
  const std::vector<uint8_t> abc = Bytes("abc");
  const std::vector<uint8_t> erased(8192, 0xFF);
  EXPECT_EQ(CalcCRC32(digits, 0, 8), 0x0376E6E7u);
  EXPECT_EQ(CalcCRC16(digits, 0, 8), 0x38E0);
  EXPECT_EQ(CalcCRC16(abc, 0, 2), 0x6050);
  EXPECT_EQ(CalcCRC16(erased, 0, 8191), 0xF880);
}

TEST(CrcTab, RangesInsideTheBuffer) {
  const std::vector<uint8_t> framed = Bytes("xx123456789yy");
  EXPECT_EQ(CalcCRC32(framed, 2, 10), 0x0376E6E7u);
  EXPECT_EQ(CalcCRC16(framed, 2, 10), 0x38E0);
  // Empty ranges.
  EXPECT_EQ(CalcCRC32(framed, 5, 4), 0xFFFFFFFFu);
  EXPECT_EQ(CalcCRC16(framed, 5, 4), 0xFFFF);
  EXPECT_EQ(CalcCRC32(framed, 13, 20), 0xFFFFFFFFu);
  // A range past the end is cut at the end.
  const std::vector<uint8_t> digits = Bytes("123456789");
  EXPECT_EQ(CalcCRC32(digits, 0, 0xFFFFFFFF), 0x0376E6E7u);
  EXPECT_EQ(CalcCRC16(digits, 0, 0xFFFFFFFF), 0x38E0);
}

// The register shifted one bit at a time: the definition the eight-bytes-a-step form must match
// for every length and start.
uint32_t BitwiseCrc32(const std::vector<uint8_t>& bytes, size_t first, size_t count) {
  uint32_t r = 0xFFFFFFFF;
  for (size_t i = first; i < first + count; ++i) {
    r ^= uint32_t{bytes[i]} << 24;
    for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
  }
  return r;
}

TEST(CrcTab, Crc32MatchesTheBitwiseDefinitionAtEveryLengthAndStart) {
  std::vector<uint8_t> bytes(300);
  uint32_t x = 12345;
  for (auto& b : bytes) b = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 16);
  for (size_t first = 0; first < 9; ++first)
    for (size_t count = 1; count < 40; ++count)
      ASSERT_EQ(CalcCRC32(bytes, first, first + count - 1), BitwiseCrc32(bytes, first, count))
          << first << "+" << count;
  EXPECT_EQ(CalcCRC32(bytes, 0, 299), BitwiseCrc32(bytes, 0, 300));
}

}  // namespace
}  // namespace korvex
