#include "codec/crc32.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvex {
namespace {

uint32_t BitwiseCrc32(const uint8_t* data, size_t length) {
  uint32_t c = 0xFFFFFFFF;
  for (size_t i = 0; i < length; ++i) {
    c ^= data[i];
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
  }
  return ~c;
}

TEST(Crc32, CheckValue) {
  const uint8_t text[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  EXPECT_EQ(Crc32Final(Crc32Update(kCrc32Initial, text, sizeof text)), 0xCBF43926u);
}

// Lengths and offsets around the eight-byte slices, and in pieces.
TEST(Crc32, MatchesTheBitwiseDefinition) {
  std::vector<uint8_t> data(64);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 37 + 11);
  for (size_t offset = 0; offset < 8; ++offset) {
    for (size_t length = 0; offset + length <= data.size(); ++length) {
      const uint8_t* p = data.data() + offset;
      const uint32_t expected = BitwiseCrc32(p, length);
      ASSERT_EQ(Crc32Final(Crc32Update(kCrc32Initial, p, length)), expected) << offset << "+" << length;
      const size_t half = length / 3;
      ASSERT_EQ(Crc32Final(Crc32Update(Crc32Update(kCrc32Initial, p, half), p + half, length - half)),
                expected);
    }
  }
}

}  // namespace
}  // namespace korvex
