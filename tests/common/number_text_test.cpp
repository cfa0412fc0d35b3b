#include "common/number_text.h"

#include <gtest/gtest.h>

namespace korvex {
namespace {

struct Case {
  const char* text;
  std::optional<int32_t> value32;
  std::optional<int64_t> value64;
};

const Case kCases[] = {
    {"0x00000000", 0, 0},
    {"0x0003F0", 0x3F0, 0x3F0},
    {"0x01", 1, 1},
    {"256", 256, 256},
    {"  -12", -12, -12},
    {"+7", 7, 7},
    {"$ff", 255, 255},
    {"x10", 16, 16},
    {"X10", 16, 16},
    {"0X1a", 26, 26},
    {"0xFFFFFFFF", -1, 0xFFFFFFFF},
    {"0x00000000FFFFFFFF", -1, 0xFFFFFFFF},  // leading zeros do not count against the width
    {"2147483647", 2147483647, 2147483647},
    {"-2147483648", INT32_MIN, -2147483648LL},
    {"2147483648", std::nullopt, 2147483648LL},
    {"0x100000000", std::nullopt, 0x100000000LL},
    {"0x00000000000003E8", 0x3E8, 0x3E8},
    {"0xFFFFFFFFFFFFFFFF", std::nullopt, -1},
    {"0x1FFFFFFFFFFFFFFFF", std::nullopt, std::nullopt},
    {"9223372036854775808", std::nullopt, std::nullopt},
    {"12G", std::nullopt, std::nullopt},
    {"", std::nullopt, std::nullopt},
    {"  ", std::nullopt, std::nullopt},
    {"-", std::nullopt, std::nullopt},
    {"0x", std::nullopt, std::nullopt},
    {"$", std::nullopt, std::nullopt},
    {"12 ", std::nullopt, std::nullopt},
    {"1 2", std::nullopt, std::nullopt},
    {"0x-1", std::nullopt, std::nullopt},
    {"--1", std::nullopt, std::nullopt},
};

TEST(NumberText, ParsesTheOperatorsIntegerForms) {
  for (const Case& c : kCases) {
    EXPECT_EQ(ParseInteger32(c.text), c.value32) << '"' << c.text << '"';
    EXPECT_EQ(ParseInteger64(c.text), c.value64) << '"' << c.text << '"';
  }
}

// Counts, bytes and codes of the command line: the same spellings, within 0..max.
TEST(NumberText, ParsesUnsignedValuesUpToTheirLimit) {
  const struct {
    const char* text;
    uint32_t max;
    std::optional<uint32_t> value;
  } cases[] = {
      {"0", 0xFF, 0},
      {"255", 0xFF, 255},
      {"256", 0xFF, std::nullopt},
      {"0xff", 0xFF, 0xFF},
      {"$1F", 0xFF, 0x1F},
      {"0X100", 0xFF, std::nullopt},
      {"-1", 0xFF, std::nullopt},
      {"4294967295", UINT32_MAX, UINT32_MAX},
      {"0xFFFFFFFF", UINT32_MAX, UINT32_MAX},
      {"0x100000000", UINT32_MAX, std::nullopt},
      {"", 0xFF, std::nullopt},
      {"7x", 0xFF, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseUnsigned(c.text, c.max), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace korvex
