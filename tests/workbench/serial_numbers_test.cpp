// The serial number and quantity control tabs.
#include "workbench/workbench_fixture.h"

namespace korvex {
namespace {

using SerialNumbers = WorkbenchFixture;

TEST_F(SerialNumbers, TheSerialBoxEnablesItsFieldsAndOffParksTheAddress) {
  SetChecked(c.CheckBoxSN, true);
  for (const Control* field :
       std::initializer_list<const Control*>{&c.AddrEdit, &c.SNEdit, &c.GainEdit, &c.OnLineSN_Chk})
    EXPECT_TRUE(field->enabled);
  EXPECT_EQ(t.serialNumberEnable, 15);

  SetChecked(c.OnLineSN_Chk, true);
  t.serialNumberLow = 77;
  SetChecked(c.CheckBoxSN, false);
  for (const Control* field :
       std::initializer_list<const Control*>{&c.AddrEdit, &c.SNEdit, &c.GainEdit, &c.OnLineSN_Chk})
    EXPECT_FALSE(field->enabled);
  EXPECT_FALSE(c.OnLineSN_Chk.checked);
  EXPECT_EQ(t.serialNumberEnable, 0);
  EXPECT_EQ(t.serialNumberLow, 0u);
  EXPECT_EQ(t.serialNumberAddress, 0xFFFFu);
  EXPECT_EQ(c.AddrEdit.text, "0x0003F0");

  wb.GatherSettings();  // the edit is read again
  EXPECT_EQ(t.serialNumberAddress, 0x3F0u);
}

TEST_F(SerialNumbers, TheLengthBoxRewritesTheStartNumberInItsWidth) {
  c.CheckBoxSNL.visible = true;
  t.serialNumberLow = 0x3E8;
  t.serialNumberHigh = 0xAB;
  SetChecked(c.CheckBoxSNL, true);
  EXPECT_EQ(c.CheckBoxSNL.caption, "8字节长度");
  EXPECT_EQ(t.serialNumberLength, 8);
  EXPECT_EQ(c.SNEdit.maxLength, 18);
  EXPECT_EQ(c.SNEdit.text, "0x000000AB000003E8");

  SetChecked(c.CheckBoxSNL, false);
  EXPECT_EQ(c.CheckBoxSNL.caption, "4字节长度");
  EXPECT_EQ(t.serialNumberLength, 4);
  EXPECT_EQ(c.SNEdit.maxLength, 10);
  EXPECT_EQ(c.SNEdit.text, "0x000003E8");
}

TEST_F(SerialNumbers, TheQuantityBoxEnablesTheLimit) {
  SetValue(c.SpinEditNum, 1200);
  SetChecked(c.CheckBoxCtrl, true);
  EXPECT_TRUE(c.SpinEditNum.enabled);
  EXPECT_EQ(t.quantityLimitEnable, 15);
  wb.GatherSettings();
  EXPECT_EQ(t.quantityLimit, 1200);

  SetChecked(c.CheckBoxCtrl, false);
  EXPECT_FALSE(c.SpinEditNum.enabled);
  EXPECT_EQ(t.quantityLimitEnable, 0);
  EXPECT_EQ(t.quantityLimit, -1);
}

}  // namespace
}  // namespace korvex
