#include "common/control_types.h"

#include <gtest/gtest.h>

namespace korvex {
namespace {

TEST(ControlTypes, HandlersRunOnlyWhenTheStateChanges) {
  int clicks = 0;
  CheckBox box;
  box.onClick = [&] { ++clicks; };
  SetChecked(box, false);
  EXPECT_EQ(clicks, 0);
  SetChecked(box, true);
  SetChecked(box, true);
  EXPECT_EQ(clicks, 1);

  Edit edit;
  edit.text = "abc";
  edit.onChange = [&] { ++clicks; };
  SetText(edit, "abc");
  EXPECT_EQ(clicks, 1);
  SetText(edit, "abd");
  EXPECT_EQ(clicks, 2);
}

TEST(ControlTypes, CheckingARadioButtonClearsItsSiblings) {
  RadioButton a, b, c;
  b.checked = true;
  SetChecked(a, true, {&a, &b, &c});
  EXPECT_TRUE(a.checked);
  EXPECT_FALSE(b.checked);
  EXPECT_FALSE(c.checked);
}

TEST(ControlTypes, ARadioButtonRunsItsClickOnlyWhenItBecomesChecked) {
  int clicks = 0;
  RadioButton a;
  a.onClick = [&] { ++clicks; };
  SetChecked(a, true);
  SetChecked(a, false);
  EXPECT_FALSE(a.checked);
  EXPECT_EQ(clicks, 1);
}

TEST(ControlTypes, ComboItemSetsTheText) {
  ComboBox box;
  box.items = {"a", "b"};
  SetItemIndex(box, 1);
  EXPECT_EQ(box.text, "b");
  SetItemIndex(box, -1);
  EXPECT_EQ(box.text, "");
}

TEST(ControlTypes, ASpinEditTakesTheNearestEndOfItsRange) {
  struct Case {
    int minValue, maxValue, set, held;
  };
  for (const Case& k : {Case{30, 2000, 99999, 2000}, Case{30, 2000, -5, 30}, Case{30, 2000, 105, 105},
                        Case{0, -1, -1, 0}, Case{0, -1, 7, 0}}) {
    SpinEdit spin = MakeSpin(k.minValue, k.maxValue, k.minValue);
    int changes = 0;
    spin.onChange = [&] { ++changes; };
    SetValue(spin, k.set);
    EXPECT_EQ(spin.value, k.held) << k.set << " into " << k.minValue << ".." << k.maxValue;
    EXPECT_EQ(changes, k.held != k.minValue ? 1 : 0);
  }
}

}  // namespace
}  // namespace korvex
