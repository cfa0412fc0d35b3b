// The record decoder takes 16 pairs a step where it can: every character at every position of
// such a step must give what the one-pair table gives.
#include <gtest/gtest.h>

#include <string>

#include "objfile/record_lines.h"

namespace korvex::objfile {
namespace {

TEST(DecodePairs, EveryCharacterAtEveryPositionAsThePairTable) {
  const std::string base =
      "0123456789abcdefABCDEF00ff7e80a5"
      "C3";  // 17 pairs: one step and one more
  for (size_t position = 0; position < base.size(); ++position) {
    for (int c = 0; c < 256; ++c) {
      std::string digits = base;
      digits[position] = static_cast<char>(c);
      RecordBytes record;
      const ReadFault fault = DecodePairs(digits, record);
      const bool isDigit = kDigitValue[static_cast<uint8_t>(c)] != kNotADigit;
      ASSERT_EQ(fault, isDigit ? ReadFault::None : ReadFault::BadDigit) << position << " " << c;
      if (!isDigit) continue;
      uint8_t sum = 0;
      for (size_t i = 0; i < digits.size() / 2; ++i) {
        const uint16_t expected =
            kPairValue[static_cast<uint8_t>(digits[2 * i]) | static_cast<uint8_t>(digits[2 * i + 1]) << 8];
        ASSERT_EQ(record.bytes[i], expected) << position << " " << c << " pair " << i;
        sum = static_cast<uint8_t>(sum + expected);
      }
      ASSERT_EQ(record.sum, sum);
      ASSERT_EQ(record.count, 17u);
    }
  }
}

TEST(DecodePairs, OddOrOverlongDigitRunsAreLengthFaults) {
  RecordBytes record;
  EXPECT_EQ(DecodePairs("ABC", record), ReadFault::BadRecordLength);
  EXPECT_EQ(DecodePairs(std::string(2 * kMaxRecordBytes + 2, 'A'), record), ReadFault::BadRecordLength);
  EXPECT_EQ(DecodePairs(std::string(2 * kMaxRecordBytes, 'a'), record), ReadFault::None);
  EXPECT_EQ(record.bytes[kMaxRecordBytes - 1], 0xAA);
}

}  // namespace
}  // namespace korvex::objfile
