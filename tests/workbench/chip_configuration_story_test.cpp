// Choosing a chip: the window and the target parameters follow it.
#include <utility>

#include "workbench/workbench_fixture.h"

namespace korvex {
namespace {

using ChipStory = WorkbenchFixture;

TEST_F(ChipStory, ChoosingAChipLogsItAndConfirmsIt) {
  Choose("uPD70F3746x");
  // Guards the index below, which needs two lines: the message and the separator after it.
  ASSERT_GE(wb.log.Count(), 2u);
  const auto& lines = wb.log.Lines();
  // The time is part of the expected text, so this test relies on a fixed clock.
  EXPECT_EQ(lines[lines.size() - 2], "> 芯片 \"uPD70F3746x\" 已选择！ 2019-10-12,14:03:22");
  EXPECT_EQ(lines.back(), std::string(49, '-'));
  EXPECT_EQ(wb.state.chipConfirmed, 1);
}

TEST_F(ChipStory, TheChipButtonOffersTheDataFlashOnlyForChipsThatHaveOne) {
  const std::vector<const MenuItem*> menus = {&c.SaveDataFlash, &c.LoadDataFlash, &c.DataFlashBLC,
                                              &c.DataFlashERS,  &c.DataFlashVFY,  &c.DataFlashPRG,
                                              &c.DataFlashRD1};
  // Ticked before each choice, so that finding it cleared afterwards is the work of the choice and
  // not its initial state.
  SetChecked(c.ChkBoxDFErs, true);
  Choose("uPD70F3485");
  EXPECT_TRUE(c.TabSheetEep.visible);
  for (const MenuItem* item : menus) EXPECT_TRUE(item->enabled) << item->caption;
  EXPECT_FALSE(c.ChkBoxDFErs.checked);
  EXPECT_TRUE(c.ChkBoxDFErs.enabled);
  EXPECT_EQ(c.MCUNameEdit.text, "uPD70F3485");

  SetChecked(c.ChkBoxDFErs, true);
  Choose("uPD70F3746x");
  EXPECT_FALSE(c.TabSheetEep.visible);
  // Choosing the chip without data flash second shows that entries enabled by the previous chip
  // are disabled again.
  for (const MenuItem* item : menus) EXPECT_FALSE(item->enabled) << item->caption;
  EXPECT_FALSE(c.ChkBoxDFErs.checked);
}

TEST_F(ChipStory, CancellingTheChipDialogLeavesTheWindowAsItWas) {
  Choose("uPD70F3746x");
  const size_t lines = wb.log.Count();
  // The false cancels the dialog. The chip offered differs in name, flash size and data flash, so
  // applying it by mistake would show in the checks below.
  Choose("uPD70F3485", false);
  EXPECT_EQ(c.MCUNameEdit.text, "uPD70F3746x");
  EXPECT_EQ(wb.log.Count(), lines);
  // Still the first chip's size: the target parameters stay as they were, not just the controls.
  EXPECT_EQ(t.flashSize, 1024);
  EXPECT_FALSE(c.TabSheetEep.visible);
}

TEST_F(ChipStory, TheOptionButtonOpensTheOptionDialog) {
  Choose("uPD70F3548x");
  korvex::Run(c.BitBtnCfg.onClick);
  EXPECT_EQ(dialogs.optionDialogs, 1);
}

TEST_F(ChipStory, ConfirmingTheChipAlreadyShownChangesNothing) {
  Choose("uPD70F3746x");
  const size_t lines = wb.log.Count();
  // A change by hand that a new setup would undo, since this chip selects UART. That CSI survives
  // shows that confirming the same chip does not run the setup again.
  SetChecked(c, c.RadioBtnCSI, true);
  Choose("uPD70F3746x");
  EXPECT_EQ(wb.log.Count(), lines);
  EXPECT_TRUE(c.RadioBtnCSI.checked);
}

TEST_F(ChipStory, UPD70F3746xRunsOverUartAt3V3With8MHz) {
  // Ticked first, so that the check below proves the choice clears it; the box itself stays
  // usable.
  SetChecked(c.ChkBoxSecu, true);
  Choose("uPD70F3746x");
  EXPECT_FALSE(c.ChkBoxSecu.checked);
  EXPECT_TRUE(c.ChkBoxSecu.enabled);
  EXPECT_TRUE(c.RadioButtonV3.checked);
  EXPECT_FALSE(c.RadioButtonV5.checked);
  EXPECT_TRUE(c.RadioBtnUART.checked);
  EXPECT_EQ(c.ComboBoxOsc.text, "  8  MHz");
  EXPECT_EQ(t.oscillatorIndex, 1);
  EXPECT_EQ(t.chipCapabilityCode, 0x05);
  EXPECT_TRUE(c.SpinEditBB.enabled);
  EXPECT_TRUE(c.SpdBtnRdMain.enabled);
  EXPECT_TRUE(c.ReadMemory1.enabled);
  // Blocks count from zero: 1024 KB / 4096 bytes = 256 blocks, so the last one is 255. The end
  // address below follows in the same way: 256 x 4096 - 1 = 0xFFFFF.
  EXPECT_EQ(c.SpinEditBlkSR.maxValue, 255);
  EXPECT_EQ(c.SpinEditBlkED.maxValue, 255);
  EXPECT_EQ(c.SpinEditBlkSR.value, 0);
  // A new chip selects its whole range, from block 0 to the last, and the shield's end follows it.
  EXPECT_EQ(c.SpinEditBlkED.value, 255);
  EXPECT_EQ(t.flashShieldEndBlock, 255);
  EXPECT_EQ(c.LabelChipInfo.caption, "Flash=1024KB, Block Size=4096. No Data Flash");
  EXPECT_EQ(t.flashStartAddress, 0u);
  EXPECT_EQ(t.flashEndAddress, 0xFFFFFu);
  EXPECT_EQ(t.clockCode, 0);
  EXPECT_TRUE(c.CheckBoxRD.visible);
  EXPECT_TRUE(c.RadioBtnCSIHS.enabled);
  EXPECT_FALSE(c.BitBtnCfg.visible);
  EXPECT_FALSE(c.WriteOption1.visible);
  EXPECT_FALSE(c.SpdBtnRdData.enabled);
  EXPECT_EQ(c.PageControlBurn.activePage, kPageChip);
  EXPECT_TRUE(c.PanelNEC.visible);
  EXPECT_FALSE(c.PanelRensas.visible);
}

TEST_F(ChipStory, UPD70F3716CannotBeReadBack) {
  Choose("uPD70F3716");
  // Goes with the missing read-back: the chips with 0x05 in this file keep the read controls
  // enabled, while this one has them disabled and its read check box hidden.
  EXPECT_EQ(t.chipCapabilityCode, 0xA1);
  EXPECT_FALSE(c.SpdBtnRdMain.enabled);
  EXPECT_FALSE(c.ReadMemory1.enabled);
  EXPECT_FALSE(c.CheckBoxRD.visible);
  EXPECT_EQ(c.ComboBoxOsc.itemIndex, 0);
  EXPECT_EQ(t.oscillatorIndex, 0);
  EXPECT_FALSE(c.SpinEditBB.enabled);
  EXPECT_TRUE(c.RadioButtonV3.checked);
}

TEST_F(ChipStory, UPD70F3485RunsOverCsiAt5VWith16MHz) {
  Choose("uPD70F3485");
  // By its type and place alone it would run at 3.3 V: the chip's own settings win.
  ASSERT_EQ(t.chipTypeCode, 0x99);
  ASSERT_EQ(t.chipIndex, 7);
  EXPECT_TRUE(c.RadioButtonV5.checked);
  EXPECT_FALSE(c.RadioButtonV3.checked);
  EXPECT_TRUE(c.RadioBtnCSI.checked);
  EXPECT_FALSE(c.RadioBtnUART.checked);
  EXPECT_EQ(c.ComboBoxOsc.text, "  16 MHz");
  EXPECT_EQ(t.chipCapabilityCode, 0x05);
  EXPECT_EQ(c.LabelChipInfo.caption, "Flash=480KB, Block Size=4096. Data Flash=32KB");
  EXPECT_TRUE(c.SpdBtnRdData.enabled);
  EXPECT_TRUE(c.DataFlashRD1.enabled);

  // Carries the state of the controls over into the target parameters, so the interface,
  // oscillator and power checks must come after it.
  wb.GatherSettings();
  EXPECT_EQ(t.interfaceByte, 0xD3);
  // The index that goes with the 16 MHz text checked above.
  EXPECT_EQ(t.oscillatorIndex, 4);
  EXPECT_EQ(t.resetPowerFlags & 0x20, 0x20);
}

TEST_F(ChipStory, Type99VoltageFollowsTheChipIndex) {
  Choose("uPD70F3464x");
  // Index 0 asks for 5 V and index 3 for 3.3 V. Choosing them in this order also shows that the
  // second choice switches the first one's voltage off.
  ASSERT_EQ(t.chipIndex, 0);
  EXPECT_TRUE(c.RadioButtonV5.checked);
  EXPECT_FALSE(c.RadioButtonV3.checked);
  Choose("uPD70F3469x");
  ASSERT_EQ(t.chipIndex, 3);
  EXPECT_TRUE(c.RadioButtonV3.checked);
  EXPECT_FALSE(c.RadioButtonV5.checked);
}

TEST_F(ChipStory, UPD76F0168RunsFromTheBoardClockInWholeChipMode) {
  // Block mode and the security box are set against what this chip allows, so the choice itself
  // has to move the mode to whole chip and clear the box.
  SetChecked(c, c.RadioBtnBLK, true);
  SetChecked(c.ChkBoxSecu, true);
  Choose("uPD76F0168GC-701");
  EXPECT_TRUE(c.RadioButtonV5.checked);
  EXPECT_EQ(c.RadGropClk.itemIndex, 1);
  EXPECT_EQ(t.clockCode, 1);
  EXPECT_FALSE(c.CheckBoxBlock.enabled);
  EXPECT_FALSE(c.CheckBoxProg.enabled);
  EXPECT_FALSE(c.CheckBoxRD.visible);
  EXPECT_FALSE(c.ChkBoxSecu.checked);
  // Unlike for uPD70F3746x, the box is disabled as well as cleared, so the operator cannot tick it
  // again.
  EXPECT_FALSE(c.ChkBoxSecu.enabled);
  EXPECT_TRUE(c.RadioBtnCP.checked);
  EXPECT_EQ(t.chipCapabilityCode, 0x02);
  EXPECT_EQ(c.ComboBoxOsc.itemIndex, 0);

  // Needed before the interface byte is checked, because that byte is gathered from the controls.
  wb.GatherSettings();
  EXPECT_EQ(t.interfaceByte, 0xC0);  // board clock: no clock bit
}

TEST_F(ChipStory, V850E2ChipsOfferTheOptionDialogAndItGoesAwayAgain) {
  Choose("uPD70F3548x");
  EXPECT_TRUE(c.BitBtnCfg.visible);
  EXPECT_TRUE(c.WriteOption1.visible);
  // The two chips that offer the option dialog differ here, 60 against 0, so the dialog does not
  // hang on the clock code.
  EXPECT_EQ(t.clockCode, 60);
  EXPECT_EQ(c.ComboBoxOsc.itemIndex, 4);
  EXPECT_FALSE(c.RadioBtnCSIHS.enabled);
  EXPECT_TRUE(c.RadioButtonV3.checked);

  Choose("uPD70F3570x");
  EXPECT_TRUE(c.BitBtnCfg.visible);
  EXPECT_EQ(t.clockCode, 0);
  EXPECT_FALSE(c.RadioButtonV5.checked);
  EXPECT_TRUE(c.RadioButtonV3.checked);

  // A chip without the dialog comes last, to show that the button and the menu entry are hidden
  // again and the high-speed interface comes back.
  Choose("uPD70F3746x");
  EXPECT_FALSE(c.BitBtnCfg.visible);
  EXPECT_FALSE(c.WriteOption1.visible);
  EXPECT_TRUE(c.RadioBtnCSIHS.enabled);
}

TEST_F(ChipStory, R5F64514xFDShowsTheRenesasPanelAndTheE2Area) {
  // Starts in block mode, so that the whole-chip check proves a change.
  SetChecked(c, c.RadioBtnBLK, true);
  Choose("R5F64514xFD");
  EXPECT_TRUE(c.RadioBtnCP.checked);  // whole chip only
  EXPECT_FALSE(c.SpinEditBlkSR.enabled);
  EXPECT_TRUE(c.PanelRensas.visible);
  EXPECT_FALSE(c.PanelNEC.visible);
  EXPECT_FALSE(c.GrpBoxBlk.visible);
  EXPECT_TRUE(c.TabSheetE2.visible);
  EXPECT_TRUE(c.SpdBtnRdE2x.visible);
  EXPECT_TRUE(c.E2Command1.visible);
  EXPECT_TRUE(c.LoadE2Data1.visible);
  EXPECT_TRUE(c.SaveE2Data1.visible);
  // The flash ends at the top of the 32-bit address space: 768 KB is 0xC0000, and 0x100000000 -
  // 0xC0000 = 0xFFF40000.
  EXPECT_EQ(t.flashStartAddress, 0xFFF40000u);
  EXPECT_EQ(t.flashEndAddress, 0xFFFFFFFFu);
  // Counted in units of 256 bytes, not in the 32768-byte blocks of the caption: 768 x 1024 / 256 =
  // 3072.
  EXPECT_EQ(wb.link.operationBlockCount, 3072);
  EXPECT_EQ(wb.link.blockCounter, 0);
  // 0x60000 to 0x61FFF is 0x2000 bytes, the 8 KB of the caption. The E2 window has the same size
  // and starts right behind it.
  EXPECT_EQ(t.dataFlashWindowStart, 0x60000u);
  EXPECT_EQ(t.dataFlashWindowEnd, 0x61FFFu);
  EXPECT_EQ(t.e2WindowStart, 0x62000u);
  EXPECT_EQ(t.e2WindowEnd, 0x63FFFu);
  EXPECT_EQ(t.dataFlashWord, 4096);
  // These entries disappear for this chip, while the groups checked further down stay and are only
  // disabled.
  EXPECT_FALSE(c.Download1.visible);
  EXPECT_FALSE(c.AutoProg1.visible);
  EXPECT_FALSE(c.ReadChipSignature1.visible);
  EXPECT_FALSE(c.SpdBtnRdChipInfo.visible);
  EXPECT_FALSE(c.TabSheetBurn.enabled);
  EXPECT_FALSE(c.GroupBoxIFNEC.enabled);
  EXPECT_FALSE(c.RadGropClk.enabled);
  EXPECT_FALSE(c.ComboBoxOsc.enabled);
  EXPECT_FALSE(c.ChkBoxSecu.visible);
  EXPECT_TRUE(c.ChkBoxDFErs.enabled);
  EXPECT_TRUE(c.ChkBoxDFPrg.enabled);
  EXPECT_EQ(c.LabelChipInfo.caption, "Flash=768KB, Block Size=32768. Data Flash=8KB");
}

TEST_F(ChipStory, R5F6451MxFDHasNoE2AndAV850ChipAfterItTakesTheWindowBack) {
  // Chosen first because it shows the E2 controls; the next chip must then hide them, not merely
  // leave them hidden.
  Choose("R5F64514xFD");
  Choose("R5F6451MxFD");
  EXPECT_FALSE(c.TabSheetE2.visible);
  EXPECT_FALSE(c.SpdBtnRdE2x.visible);
  EXPECT_FALSE(c.E2Command1.visible);
  EXPECT_FALSE(c.LoadE2Data1.visible);
  EXPECT_FALSE(c.SaveE2Data1.visible);

  // Brings the Renesas panel and the E2 area back, so the change to the V850 chip starts with all
  // of it showing.
  Choose("R5F64514xFD");
  Choose("uPD70F3746x");
  EXPECT_FALSE(c.PanelRensas.visible);
  EXPECT_TRUE(c.PanelNEC.visible);
  EXPECT_TRUE(c.GrpBoxBlk.visible);
  EXPECT_FALSE(c.TabSheetE2.visible);
  EXPECT_FALSE(c.LoadE2Data1.visible);
  EXPECT_FALSE(c.SaveE2Data1.visible);
  // The entries hidden for R5F64514xFD have to return, or the V850 chip could not be used after
  // it.
  EXPECT_TRUE(c.Download1.visible);
  EXPECT_TRUE(c.SpdBtnRdChipInfo.visible);
  EXPECT_TRUE(c.TabSheetBurn.enabled);
  EXPECT_TRUE(c.RadGropClk.enabled);
  EXPECT_TRUE(c.ChkBoxSecu.visible);
}

TEST_F(ChipStory, ChipDetectionIsSwitchedOffForAV850ChipAndKeptForAnM16CChip) {
  for (const auto& [chip, kept] : {std::pair{"uPD70F3746x", false}, std::pair{"R5F64514xFD", true}}) {
    SetChecked(c.EnAutoProg, true);
    // Flag and time fields are put to their off state after the tick. Where detection is kept, the
    // choice itself must therefore set the flag to 15 and enable both fields; otherwise they have
    // to stay off.
    t.autoStartFlag = 0;
    c.SpEditInTim.enabled = c.SpEditOfTim.enabled = false;
    Choose(chip);
    // Either way the detection times follow the box, as its own click leaves them.
    EXPECT_EQ(c.EnAutoProg.checked, kept) << chip;
    EXPECT_EQ(t.autoStartFlag, kept ? 15 : 0) << chip;
    EXPECT_EQ(c.SpEditInTim.enabled, kept) << chip;
    EXPECT_EQ(c.SpEditOfTim.enabled, kept) << chip;
  }
}

TEST_F(ChipStory, TheSpecialInterfaceBitFollowsTheChip) {
  Choose("uPD70F3232x");
  EXPECT_EQ(t.interfaceByte & 0x80, 0x80);
  EXPECT_TRUE(c.RadioButtonV5.checked);
  // The second chip shows that the bit is cleared again and does not linger from the one before.
  Choose("uPD70F3746x");
  EXPECT_EQ(t.interfaceByte & 0x80, 0);
}

TEST_F(ChipStory, AnUnlistedChipFromAProjectRunsOverCsi) {
  // The 9th character "1" would keep 3.3 V and "4" ask for 5 V; choosing CSI selects 5 V anyway.
  for (const char* name : {"uPD70F3110", "uPD70F3140"}) {
    // As a project file leaves it: the chip's values first, then the name into the field.
    t.chipTypeCode = 0x80;
    // No dialog is involved: the change of the name field alone sets the window up.
    SetText(c.MCUNameEdit, name);
    EXPECT_TRUE(c.RadioBtnCSI.checked) << name;
    EXPECT_FALSE(c.RadioBtnUART.checked);
    // UART is locked as well as deselected, so the operator cannot switch back to it.
    EXPECT_FALSE(c.RadioBtnUART.enabled);
    EXPECT_FALSE(c.SpdBtnRdMain.enabled);
    EXPECT_FALSE(c.DataFlashBLC.enabled);
    EXPECT_EQ(t.chipCapabilityCode, 0xA1);
    EXPECT_TRUE(c.RadioButtonV5.checked) << name;
    EXPECT_FALSE(c.RadioButtonV3.checked) << name;
    // A listed chip between the rounds selects UART and 3.3 V, so the second name cannot pass on
    // what the first one left behind.
    Choose("uPD70F3746x");
  }
}

}  // namespace
}  // namespace korvex
