#include "common/controls.h"

#include <gtest/gtest.h>

namespace korvex {
namespace {

TEST(Controls, CheckingARadioButtonClearsOnlyItsOwnGroup) {
  Controls c;
  int csiClicks = 0, uartClicks = 0;
  c.RadioBtnCSI.onClick = [&] { ++csiClicks; };
  c.RadioBtnUART.onClick = [&] { ++uartClicks; };
  SetChecked(c, c.RadioBtnCSI, true);
  EXPECT_TRUE(c.RadioBtnCSI.checked);
  EXPECT_FALSE(c.RadioBtnUART.checked);
  EXPECT_FALSE(c.RadioBtnCSIHS.checked);
  EXPECT_TRUE(c.RadioButtonV3.checked);  // another group
  EXPECT_TRUE(c.RadioBtnCP.checked);
  EXPECT_EQ(csiClicks, 1);
  EXPECT_EQ(uartClicks, 0);
}

TEST(Controls, EveryRadioButtonBelongsToAGroupThatStartsWithOneChecked) {
  Controls c;
  for (const char* group : {kGroupInterface, kGroupVoltage, kGroupMode}) {
    int checked = 0, members = 0;
    for (RadioButton* b : c.RadioButtons()) {
      if (b->group != group) continue;
      ++members;
      checked += b->checked;
    }
    EXPECT_GE(members, 2) << group;
    EXPECT_EQ(checked, 1) << group;
  }
  for (RadioButton* b : c.RadioButtons()) EXPECT_FALSE(b->group.empty()) << b->caption;
}

}  // namespace
}  // namespace korvex
