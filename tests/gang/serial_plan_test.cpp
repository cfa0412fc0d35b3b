/*
 * Checks the arithmetic of serial plans, how a plan is read from the controls, and which plans are
 * refused for a given number of chips. A position's number is the start plus the position times
 * the increment.
 */
#include "gang/serial_plan.h"

#include <gtest/gtest.h>

namespace korvex {
namespace {

SerialPlan Plan(uint64_t start, uint8_t increment, bool eightBytes = false) {
  return {true, eightBytes, start, increment};
}

TEST(SerialPlan, ThePositionsOfAPanelGetConsecutiveNumbersAndTheNextPanelGoesOn) {
  const SerialPlan plan = Plan(0x1000, 3);
  EXPECT_EQ(SerialNumberAt(plan, 0), 0x1000u);
  // 0x1000 + 3 * 3 = 0x1009.
  EXPECT_EQ(SerialNumberAt(plan, 3), 0x1009u);
  EXPECT_EQ(SerialNumberText(plan, SerialNumberAt(plan, 3)), "0x00001009");
  EXPECT_EQ(SerialNumberText(Plan(0x1000, 1, true), 0x1234567890ull), "0x0000001234567890");
}

TEST(SerialPlan, ReadsTheTabAsTheGatheringDoes) {
  Controls c;
  c.CheckBoxSN.checked = true;
  c.SNEdit.text = "$FFFFFFF0";  // the 32-bit form takes hexadecimal up to FFFFFFFF
  c.GainEdit.text = "257";      // its low 8 bits
  const auto plan = ReadSerialPlan(c);
  ASSERT_TRUE(plan);
  EXPECT_TRUE(plan->on);
  EXPECT_EQ(plan->start, 0xFFFFFFF0u);
  EXPECT_EQ(plan->increment, 1);
  // Without the leading $ the text is not taken as hexadecimal, so the A makes it unreadable.
  c.SNEdit.text = "12A";
  EXPECT_FALSE(ReadSerialPlan(c));
}

struct PlanCase {
  const char* name;
  SerialPlan plan;
  size_t count;
  const char* error;  // "" when every chip gets a number of its own
};

class CheckedPlan : public ::testing::TestWithParam<PlanCase> {};

TEST_P(CheckedPlan, RefusesPlansThatWouldRepeatANumber) {
  const std::string error = CheckSerialPlan(GetParam().plan, GetParam().count);
  // Finding an empty text succeeds in every string, so the accepted cases need an exact
  // comparison.
  if (*GetParam().error == '\0')
    EXPECT_EQ(error, "");
  else
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// The start left for the next panel must fit as well: from 0xFFFFFFFB with increment 1, four chips
// leave 0xFFFFFFFF, while a fifth would leave 0x100000000. An increment of 0 is accepted for a
// single chip, which has nothing to repeat, and when serial numbers are off.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckedPlan,
    ::testing::Values(PlanCase{"Off", {false, false, 0xFFFFFFFF, 0}, 16, ""},
                      PlanCase{"OneChipIncrementZero", Plan(5, 0), 1, ""},
                      PlanCase{"IncrementZero", Plan(5, 0), 2, "increment is 0"},
                      PlanCase{"NextStartJustFits", Plan(0xFFFFFFFF - 4, 1), 4, ""},
                      PlanCase{"NextStartPastTheEnd", Plan(0xFFFFFFFF - 4, 1), 5, "run past 0xFFFFFFFF"},
                      PlanCase{"EightBytesGoOn", Plan(0xFFFFFFFF, 1, true), 16, ""},
                      PlanCase{"EightBytesPastTheEnd", Plan(~0ull - 8, 4, true), 3, "run past"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvex
