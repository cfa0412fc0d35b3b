// The settings page gathered into the target parameters, and the page's own reactions.
#include "workbench/settings_gathering.h"

#include "workbench/workbench_fixture.h"

namespace korvex {
namespace {

using Gathering = WorkbenchFixture;

TEST_F(Gathering, InterfaceByteFromInterfaceVoltageAndClockSource) {
  struct Case {
    RadioButton Controls::*interface;
    bool fiveVolt;
    int clockItem;
    uint8_t expected;
  };
  const Case cases[] = {
      {&Controls::RadioBtnCSIHS, true, 0, 0xD5}, {&Controls::RadioBtnUART, false, 1, 0x00},
      {&Controls::RadioBtnUART, false, 0, 0x10}, {&Controls::RadioBtnCSI, true, 1, 0xC3},
      {&Controls::RadioBtnCSI, false, 0, 0x13},
  };
  for (const Case& k : cases) {
    SetChecked(c, c.*k.interface, true);
    SetChecked(c, k.fiveVolt ? c.RadioButtonV5 : c.RadioButtonV3, true);
    c.RadGropClk.itemIndex = k.clockItem;
    wb.GatherSettings();
    EXPECT_EQ(t.interfaceByte, k.expected)
        << (c.*k.interface).caption << " " << k.fiveVolt << " " << k.clockItem;
  }
}

TEST_F(Gathering, OperationFlagsFromModeAndBoxes) {
  struct Case {
    bool blockMode, security, eraseDataFlash, programDataFlash;
    uint8_t expected;
  };
  const Case cases[] = {
      {false, false, false, false, 0x01},  // whole chip erases the data flash too
      {true, false, false, false, 0x10},  {true, false, true, false, 0x11},
      {true, true, true, true, 0xD5},     {false, true, false, true, 0xC5},
  };
  for (const Case& k : cases) {
    SetChecked(c, k.blockMode ? c.RadioBtnBLK : c.RadioBtnCP, true);
    c.ChkBoxSecu.checked = k.security;
    c.ChkBoxDFErs.checked = k.eraseDataFlash;
    c.ChkBoxDFPrg.checked = k.programDataFlash;
    wb.GatherSettings();
    EXPECT_EQ(t.operationFlags, k.expected);
    EXPECT_EQ(wb.state.blockMode, k.blockMode ? 1 : 0);
  }
}

TEST(ProtectionByte, EachChipKindClearsItsOwnBits) {
  struct Case {
    uint8_t chipTypeCode;
    CheckBox Controls::*box;
    uint8_t expected;
  };
  const Case cases[] = {
      {0xC2, &Controls::CheckBoxBlock, 0xFF}, {0xC2, &Controls::CheckBoxBoot, 0xFF},
      {0xC2, &Controls::CheckBoxProg, 0xBF},  {0xC0, &Controls::CheckBoxRD, 0xDF},
      {0xC4, &Controls::CheckBoxRD, 0xDF},    {0x94, &Controls::CheckBoxBoot, 0xEF},
      {0x94, &Controls::CheckBoxRD, 0xF7},    {0x00, &Controls::CheckBoxProg, 0xFB},
      {0xB0, &Controls::CheckBoxBlock, 0xFD}, {0x80, &Controls::CheckBoxRD, 0xFF},
      {0x94, &Controls::CheckBoxChip, 0xFF},  // only warns, never gathered
  };
  for (const Case& k : cases) {
    Controls c;
    (c.*k.box).checked = true;
    EXPECT_EQ(ProtectionByte(c, k.chipTypeCode), k.expected)
        << int{k.chipTypeCode} << " " << (c.*k.box).caption;
  }
  Controls all;
  for (CheckBox* box : {&all.CheckBoxRD, &all.CheckBoxBlock, &all.CheckBoxProg, &all.CheckBoxBoot})
    box->checked = true;
  EXPECT_EQ(ProtectionByte(all, 0x94), 0xE1);
  EXPECT_EQ(ProtectionByte(all, 0xC0), 0x9F);
}

TEST_F(Gathering, ABoxCheckedOnAV850E2ChipWithoutABitStaysUnprohibited) {
  Choose("uPD70F3570x");
  SetChecked(c.CheckBoxBlock, true);
  wb.GatherSettings();
  EXPECT_EQ(t.protectionByte, 0xFF);
}

TEST_F(Gathering, RangePagesFollowTheBlockRange) {
  struct Case {
    uint16_t blockSize;
    int start, end;
    uint16_t startPage, endPage;
  };
  const Case cases[] = {
      {1024, 0, 0, 0, 3},
      {2048, 2, 5, 16, 47},
      {32768, 7, 7, 896, 1023},
      {4096, 0, 255, 0, 4095},
  };
  for (const Case& k : cases) {
    t.blockSize = k.blockSize;
    c.SpinEditBlkED.value = k.end;
    c.SpinEditBlkSR.value = k.start;
    wb.GatherSettings();
    EXPECT_EQ(t.startBlock, k.start);
    EXPECT_EQ(t.endBlock, k.end);
    EXPECT_EQ(t.rangeStartPage, k.startPage) << k.blockSize;
    EXPECT_EQ(t.rangeEndPage, k.endPage) << k.blockSize;
  }
}

TEST_F(Gathering, ABlockEndBelowTheStartIsRaisedToItWithoutAMessage) {
  SetChecked(c, c.RadioBtnBLK, true);
  c.SpinEditBlkSR.value = 6;
  c.SpinEditBlkED.value = 2;
  wb.GatherSettings();
  EXPECT_EQ(c.SpinEditBlkED.value, 6);
  EXPECT_EQ(t.endBlock, 6);
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Gathering, M16CR32CRangePagesFollowTheFlashWindow) {
  Choose("R5F64514xFD");
  c.SpinEditBlkSR.value = 1;
  wb.GatherSettingsForOperation();
  EXPECT_EQ(t.rangeStartPage, 0xF400);
  EXPECT_EQ(t.rangeEndPage, 0xFFFF);

  ApplyFamilyRangeOverride(t);  // the override alone, over a V850-like window
  t.flashStartAddress = 0x1000;
  t.flashEndAddress = 0x1FFFF;
  ApplyFamilyRangeOverride(t);
  EXPECT_EQ(t.rangeStartPage, 0x10);
  EXPECT_EQ(t.rangeEndPage, 0x1FF);
}

TEST_F(Gathering, AV850OperationKeepsTheBlockRangePages) {
  Choose("uPD70F3746x");
  wb.GatherSettingsForOperation();
  EXPECT_EQ(t.rangeStartPage, 0);
  EXPECT_EQ(t.rangeEndPage, 4095);
}

TEST_F(Gathering, TimesResetModeSupplyAndAutoStart) {
  SetValue(c.SpinEditVddTim, 105);
  SetValue(c.SpinEditRstTim, 37);
  wb.GatherSettings();
  EXPECT_EQ(t.vddSettleTime, 10);
  EXPECT_EQ(t.resetSettleTime, 37);
  EXPECT_EQ(t.resetPowerFlags, 0x01);  // held low, supply switched off
  EXPECT_EQ(t.autoStartFlag, 0);

  SetItemIndex(c.RadioGrpRST, 2);
  SetChecked(c.ChkBoxVDD, false);
  t.specialChipFlag = 1;
  SetChecked(c.EnAutoProg, true);
  wb.GatherSettings();
  EXPECT_EQ(t.resetPowerFlags, 0x32);
  EXPECT_EQ(t.autoStartFlag, 15);
}

TEST_F(Gathering, TheDefaultSerialTextsParseWithoutAMessage) {
  wb.GatherSettings();
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(t.serialNumberLow, 0u);
  EXPECT_EQ(t.serialNumberHigh, 0u);
  EXPECT_EQ(t.serialNumberAddress, 0x3F0u);
  EXPECT_EQ(t.serialNumberIncrement, 1);
  EXPECT_EQ(t.serialNumberEnable, 0);
  EXPECT_EQ(t.serialNumberLength, 4);
  EXPECT_EQ(t.quantityLimitEnable, 0);
  EXPECT_EQ(t.quantityLimit, -1);
}

TEST_F(Gathering, SerialFieldsKeepOnlyTheBitsTheFrameCarries) {
  SetChecked(c.CheckBoxSN, true);
  SetText(c.SNEdit, "1000");
  SetText(c.AddrEdit, "0x12345");
  SetText(c.GainEdit, "256");
  wb.GatherSettings();
  EXPECT_EQ(t.serialNumberEnable, 15);
  EXPECT_EQ(t.serialNumberLow, 1000u);
  EXPECT_EQ(t.serialNumberAddress, 0x2345u);
  EXPECT_EQ(t.serialNumberIncrement, 0);
}

TEST_F(Gathering, ABadSerialTextStopsTheGatheringAndTheOperationGoesOn) {
  SetChecked(c, c.RadioBtnUART, true);
  c.RadGropClk.itemIndex = 0;
  wb.GatherSettings();
  const TargetParams before = t;
  ASSERT_EQ(before.interfaceByte, 0x10);

  for (Edit Controls::*edit : {&Controls::SNEdit, &Controls::AddrEdit, &Controls::GainEdit}) {
    t = before;
    dialogs.messages.clear();
    const std::string good = (c.*edit).text;
    SetText(c.*edit, "12G");
    SetItemIndex(c.ComboBoxOsc, 5);
    SetChecked(c.CheckBoxRD, true);
    SetChecked(c.CheckBoxCtrl, true);
    SetValue(c.SpinEditNum, 40);
    SetValue(c.SpinEditVddTim, 300);
    wb.GatherSettings();
    EXPECT_EQ(dialogs.messages,
              (decltype(dialogs.messages){{MessageKind::Plain, "序列号或地址数据含非法字符！"}}));
    EXPECT_EQ(t.vddSettleTime, 30);  // gathered before the texts
    EXPECT_EQ(t.oscillatorIndex, before.oscillatorIndex);
    EXPECT_EQ(t.protectionByte, before.protectionByte);
    EXPECT_EQ(t.blockRangeChecksum, before.blockRangeChecksum);
    EXPECT_EQ(t.quantityLimit, -1);    // the handler's off value, not the spin edit's
    EXPECT_EQ(t.interfaceByte, 0x00);  // interface and voltage, but not the clock bit
    SetText(c.*edit, good);
    SetChecked(c.CheckBoxRD, false);
    SetChecked(c.CheckBoxCtrl, false);
  }
}

TEST_F(Gathering, QuantityLimitOnlyWhenEnabled) {
  SetValue(c.SpinEditNum, 500);
  wb.GatherSettings();
  EXPECT_EQ(t.quantityLimitEnable, 0);
  EXPECT_EQ(t.quantityLimit, -1);
  SetChecked(c.CheckBoxCtrl, true);
  wb.GatherSettings();
  EXPECT_EQ(t.quantityLimitEnable, 15);
  EXPECT_EQ(t.quantityLimit, 500);
}

TEST_F(Gathering, AnEightByteSerialNumberKeepsItsHighHalf) {
  SetChecked(c.CheckBoxSNL, true);
  SetText(c.SNEdit, "0x00000001000003E8");
  wb.GatherSettings();
  EXPECT_EQ(t.serialNumberLength, 8);
  EXPECT_EQ(t.serialNumberLow, 0x3E8u);
  EXPECT_EQ(t.serialNumberHigh, 1u);

  SetChecked(c.CheckBoxSNL, false);
  SetText(c.SNEdit, "0x000003E8");
  wb.GatherSettings();
  EXPECT_EQ(t.serialNumberLength, 4);
  EXPECT_EQ(t.serialNumberHigh, 0u);
}

TEST_F(Gathering, OscillatorDataFlashPresenceAndUnlistedChipUnits) {
  SetItemIndex(c.ComboBoxOsc, 6);
  t.dataFlashSize = 0;
  wb.GatherSettings();
  EXPECT_EQ(t.oscillatorIndex, 6);
  EXPECT_EQ(wb.state.dataFlashPresent, 0);
  t.dataFlashSize = 32;
  wb.GatherSettings();
  EXPECT_EQ(wb.state.dataFlashPresent, 1);

  t.chipTypeCode = 0x80;
  SetChecked(c.CheckBoxRD, true);
  for (const auto& [flashSize, units] :
       {std::pair{64, 1}, std::pair{128, 1}, std::pair{512, 4}, std::pair{376, 2}}) {
    t.flashSize = static_cast<uint16_t>(flashSize);
    wb.GatherSettings();
    EXPECT_EQ(t.flashUnitCount, units) << flashSize;
    EXPECT_EQ(t.protectionByte, 0xFF);
  }
}

TEST_F(Gathering, ShowsTheSettingsPage) {
  c.ViewPage.activePage = kPageMainFlash;
  wb.GatherSettings();
  EXPECT_EQ(c.ViewPage.activePage, kPageChipSet);
}

// --- The page's own reactions ---

using SettingsHandlers = WorkbenchFixture;

TEST_F(SettingsHandlers, InterfaceOptionsSetTheInterfaceCodeAndVoltage) {
  SetChecked(c, c.RadioBtnCSI, true);
  EXPECT_EQ(t.interfaceByte, 0xC3);
  EXPECT_TRUE(c.RadioButtonV5.checked);
  EXPECT_FALSE(c.RadioButtonV3.checked);

  SetChecked(c, c.RadioBtnCSIHS, true);
  EXPECT_EQ(t.interfaceByte, 0x05);  // already at 5 V: the voltage option does not click again
  EXPECT_FALSE(c.RadGropClk.enabled);
  EXPECT_FALSE(c.ComboBoxOsc.enabled);

  SetChecked(c, c.RadioButtonV3, true);
  SetChecked(c, c.RadioBtnUART, true);
  SetChecked(c, c.RadioBtnCSIHS, true);
  EXPECT_TRUE(c.RadioButtonV5.checked);
  EXPECT_EQ(t.interfaceByte, 0xC5);

  SetChecked(c, c.RadioBtnUART, true);
  EXPECT_EQ(t.interfaceByte, 0x00);
  EXPECT_TRUE(c.RadGropClk.enabled);
  EXPECT_FALSE(c.ComboBoxOsc.enabled);  // only the clock source brings the list back

  SetChecked(c, c.RadioButtonV3, true);
  t.interfaceByte = 0xFF;
  SetChecked(c, c.RadioButtonV5, true);
  SetChecked(c, c.RadioButtonV3, true);
  EXPECT_EQ(t.interfaceByte, 0x3F);
}

TEST_F(SettingsHandlers, TheClockSourceEnablesOrResetsTheOscillatorList) {
  c.ComboBoxOsc.enabled = false;
  SetItemIndex(c.ComboBoxOsc, 5);
  SetItemIndex(c.RadGropClk, 1);
  EXPECT_TRUE(c.ComboBoxOsc.enabled);
  EXPECT_EQ(c.ComboBoxOsc.itemIndex, 5);
  SetItemIndex(c.RadGropClk, 0);
  EXPECT_EQ(c.ComboBoxOsc.itemIndex, 1);
  EXPECT_TRUE(c.ComboBoxOsc.enabled);
}

TEST_F(SettingsHandlers, ModeOptionsEnableTheBlockRangeAndResetIt) {
  t.blockCount = 64;
  SetChecked(c, c.RadioBtnBLK, true);
  for (const Control* control : std::initializer_list<const Control*>{
           &c.LabelBlkSR, &c.LabelBlkED, &c.SpinEditBlkSR, &c.SpinEditBlkED, &c.ChkBoxDFErs, &c.ChkBoxDFPrg})
    EXPECT_TRUE(control->enabled);
  SetValue(c.SpinEditBlkED, 9);
  SetValue(c.SpinEditBlkSR, 4);

  SetChecked(c, c.RadioBtnCP, true);
  for (const Control* control : std::initializer_list<const Control*>{
           &c.LabelBlkSR, &c.LabelBlkED, &c.SpinEditBlkSR, &c.SpinEditBlkED, &c.ChkBoxDFPrg})
    EXPECT_FALSE(control->enabled);
  EXPECT_TRUE(c.ChkBoxDFErs.enabled);
  EXPECT_EQ(c.SpinEditBlkSR.value, 0);
  EXPECT_EQ(c.SpinEditBlkED.value, 63);
  EXPECT_EQ(c.SpinEditBlkSR.maxValue, 63);
}

TEST_F(SettingsHandlers, TheBlockEndPullsTheStartDownAndLimitsIt) {
  SetValue(c.SpinEditBlkED, 20);
  SetValue(c.SpinEditBlkSR, 12);
  SetValue(c.SpinEditBlkED, 8);
  EXPECT_EQ(c.SpinEditBlkSR.value, 8);
  EXPECT_EQ(c.SpinEditBlkSR.maxValue, 8);
  SetValue(c.SpinEditBlkED, 30);
  EXPECT_EQ(c.SpinEditBlkSR.value, 8);
  EXPECT_EQ(c.SpinEditBlkSR.maxValue, 30);
}

TEST_F(SettingsHandlers, ProhibitingBootOrChipEraseBeepsAndWarnsWhenChecked) {
  SetChecked(c.CheckBoxBoot, true);
  SetChecked(c.CheckBoxBoot, false);
  SetChecked(c.CheckBoxChip, true);
  SetChecked(c.CheckBoxChip, false);
  EXPECT_EQ(dialogs.beeps, 2);
  EXPECT_EQ(dialogs.messages,
            (decltype(dialogs.messages){
                {MessageKind::Warning, "警告：启用此功能，Boot Block将不能被擦除和再编程！"},
                {MessageKind::Warning, "警告：启用此功能，芯片将不能被擦除和再编程！"}}));
}

TEST_F(SettingsHandlers, ChipDetectionEnablesItsTwoTimes) {
  SetChecked(c.EnAutoProg, true);
  EXPECT_EQ(t.autoStartFlag, 15);
  EXPECT_TRUE(c.SpEditInTim.enabled);
  EXPECT_TRUE(c.SpEditOfTim.enabled);
  SetChecked(c.EnAutoProg, false);
  EXPECT_EQ(t.autoStartFlag, 0);
  EXPECT_FALSE(c.SpEditInTim.enabled);
  EXPECT_FALSE(c.SpEditOfTim.enabled);
}

}  // namespace
}  // namespace korvex
