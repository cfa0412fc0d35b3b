#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "chips/setup_address.h"

namespace korvex {
namespace {

TEST(ParseSetupAddress, AcceptsDecimalAndPrefixedHexWithBlanksAndSign) {
  struct Row {
    std::string_view text;
    uint32_t value;
  };
  constexpr Row kRows[] = {
      {"0x2000000", 0x2000000},
      {"0X2000000", 0x2000000},
      {"$FE000000", 0xFE000000},
      {"x400000", 0x400000},
      {"0xfe00abcd", 0xFE00ABCD},
      {"4194304", 0x400000},
      {"   0x400000", 0x400000},
      {"+0x10", 0x10},
      {"-1", 0xFFFFFFFF},
      {"-$10", 0xFFFFFFF0},
      {"0", 0},
      {"0xFFFFFFFF", 0xFFFFFFFF},
      {"4294967295", 0xFFFFFFFF},
      {"-2147483648", 0x80000000},
      {"0x0000000010", 0x10},
  };
  for (const Row& row : kRows) EXPECT_EQ(ParseSetupAddress(row.text), row.value) << row.text;
}

TEST(ParseSetupAddress, RefusesTextThatIsNotOneNumber) {
  for (std::string_view text :
       {"",      "   ", "abc", "0x",    "$",       "-",          "+",           "0x40000G",    "12 ",  "1 2",
        "0x-10", "--1", "X10", "0b101", "400000h", "4294967296", "0x100000000", "-2147483649", "\t10", "1e3"})
    EXPECT_EQ(ParseSetupAddress(text), std::nullopt) << '"' << text << '"';
}

}  // namespace
}  // namespace korvex
