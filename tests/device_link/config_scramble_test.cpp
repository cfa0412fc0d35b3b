#include <gtest/gtest.h>

#include "device_link/config_frame_constants.h"

namespace korvex {
namespace {

TEST(ConfigScramble, ArgumentWhoseMaskedLowByteEqualsHighByteTakesTheFallback) {
  for (unsigned low = 0; low < 256; ++low) {
    const uint8_t high = static_cast<uint8_t>(low | kConfigScrambleMask);
    EXPECT_EQ(ConfigScrambleByte(static_cast<uint16_t>(high << 8 | low)), kConfigScrambleFallback);
  }
}

TEST(ConfigScramble, NoArgumentLeavesTheFrameUnscrambled) {
  for (uint32_t argument = 0; argument <= 65534; ++argument)
    ASSERT_NE(ConfigScrambleByte(static_cast<uint16_t>(argument)), 0) << argument;
}

TEST(ConfigScramble, TagIsSixPrintableCharactersAndFallbackIsNonZero) {
  for (char c : kConfigTag) EXPECT_TRUE(c > ' ' && c < 0x7F);
  EXPECT_NE(kConfigScrambleFallback, 0);
}

}  // namespace
}  // namespace korvex
