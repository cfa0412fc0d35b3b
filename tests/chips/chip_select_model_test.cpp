// The chip selection dialog driven as the window drives it: open, clicks, OK and Cancel.
#include <gtest/gtest.h>

#include <string_view>

#include "chips/catalogue.h"
#include "chips/chip_select_model.h"
#include "fakes/fakes.h"

namespace korvex {
namespace {

class ChipSelect : public ::testing::Test {
 protected:
  void ClickSeries(int series) {
    model.controls.ListBoxSeries.itemIndex = series;
    model.ListBoxSeriesClick();
  }
  // Highlights the first entry of `name`, as the operator reaches it.
  void ClickChip(std::string_view name) {
    const ChipLocation at = FindChip(name).at(0);
    ClickSeries(at.series);
    model.controls.ListBoxChips.itemIndex = at.index;
    model.ListBoxChipsClick();
  }
  void ChooseSetupAddress(const std::string& text) {
    ChipSelectControls& c = model.controls;
    SetChecked(c.RadioBtnSet, true, {&c.RadioBtnDfu, &c.RadioBtnSet});
    SetText(c.EditAddr, text);
  }

  TargetParams params;
  fakes::FakeDialogs dialogs;
  ChipSelectModel model{params, dialogs};
};

TEST_F(ChipSelect, OpeningHighlightsTheFirstChipOfTheFirstSeries) {
  model.FormShow();
  ClickChip("uPD70F3554x");
  model.FormShow();  // a second opening starts over
  const ChipSelectControls& c = model.controls;
  ASSERT_EQ(c.ListBoxSeries.items.size(), 22u);
  EXPECT_EQ(c.ListBoxSeries.items[20], "其他特殊型号");
  EXPECT_EQ(c.ListBoxSeries.itemIndex, 0);
  EXPECT_EQ(c.ListBoxChips.items,
            (std::vector<std::string>{"uPD76F0168GC-701", "uPD76F0168GC-702", "uPD76F0168GC-703"}));
  EXPECT_EQ(c.ListBoxChips.itemIndex, 0);
  EXPECT_EQ(c.EditSelChip.text, "uPD76F0168GC-701");
  EXPECT_EQ(c.EditFS.text, "64 KB");
  EXPECT_EQ(c.EditAddr.text, "0x00400000");
  EXPECT_EQ(model.modalResult, ModalResult::None);
}

TEST_F(ChipSelect, OkAtOnceConfirmsTheFirstChip) {
  model.FormShow();
  model.BitBtnOKClick();
  EXPECT_EQ(model.modalResult, ModalResult::Ok);
  EXPECT_EQ(model.SelectedChip(), "uPD76F0168GC-701");
  EXPECT_EQ(params.familyCode, kFamilyV850);
  EXPECT_EQ(params.chipTypeCode, 0xB0);
  EXPECT_EQ(params.chipIndex, 0);
  EXPECT_EQ(params.flashSize, 64);
  EXPECT_EQ(params.blockSize, 2048);
  EXPECT_EQ(params.blockCount, 32);
  EXPECT_EQ(params.dataFlashSize, 0);
  EXPECT_EQ(params.dataFlashStartAddress, 0x400000u);
  EXPECT_EQ(params.dataFlashEndAddress, 0x407FFFu);
}

TEST_F(ChipSelect, HighlightShowsFlashSizeAndDefaultStartAndOkStoresThem) {
  model.FormShow();
  ClickChip("uPD70F3554x");
  EXPECT_EQ(model.controls.EditSelChip.text, "uPD70F3554x");
  EXPECT_EQ(model.controls.EditFS.text, "1536 KB");
  EXPECT_EQ(model.controls.EditAddr.text, "0x02000000");
  EXPECT_FALSE(model.controls.LabelEESZ.visible || model.controls.EditES.visible ||
               model.controls.LabelFD2.visible);
  model.BitBtnOKClick();
  EXPECT_EQ(params.chipIndex, 6);
  EXPECT_EQ(params.blockSize, 4096);
  EXPECT_EQ(params.blockCount, 384);
  EXPECT_EQ(params.dataFlashStartAddress, 0x2000000u);
  EXPECT_EQ(params.dataFlashEndAddress, 0x200FFFFu);
  EXPECT_EQ(params.dataFlashExtent, 128);
}

TEST_F(ChipSelect, SeriesClickHighlightsItsFirstChip) {
  model.FormShow();
  ClickSeries(18);
  EXPECT_EQ(model.controls.ListBoxChips.items.size(), 20u);
  EXPECT_EQ(model.controls.ListBoxChips.itemIndex, 0);
  EXPECT_EQ(model.controls.EditSelChip.text, "uPD70F3570x");
  EXPECT_EQ(model.controls.EditFS.text, "256 KB");
  EXPECT_EQ(model.controls.EditAddr.text, "0xFE000000");
  EXPECT_EQ(model.record.blockCount, 8);
}

TEST_F(ChipSelect, TheTwinEntriesKeepTheirOwnChipIndex) {
  model.FormShow();
  ClickSeries(9);
  for (int index : {4, 9}) {
    model.controls.ListBoxChips.itemIndex = index;
    model.ListBoxChipsClick();
    model.BitBtnOKClick();
    EXPECT_EQ(model.SelectedChip(), "uPD70F3235x");
    EXPECT_EQ(params.chipIndex, index);
    EXPECT_EQ(params.flashSize, 256);
  }
}

TEST_F(ChipSelect, SetupAddressGivesTheRangeOfTheChipsDataFlash) {
  struct Row {
    std::string_view chip;
    std::string text;
    uint32_t start, end;
  };
  const Row kRows[] = {
      {"uPD70F3370x", "0x2000000", 0x2000000, 0x2007FFF},  // 32 KiB of type 0x97
      {"uPD70F3554x", "  $400000", 0x400000, 0x40FFFF},    // 64 KiB
      {"uPD70F3746x", "4096", 4096, 4095},                 // no data flash: end below start
      {"uPD70F3746x", "0", 0, 0xFFFFFFFF},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.chip);
    model.FormShow();
    ClickChip(row.chip);
    ChooseSetupAddress(row.text);
    EXPECT_TRUE(model.controls.EditAddr.enabled);
    model.BitBtnOKClick();
    EXPECT_EQ(params.dataFlashStartAddress, row.start);
    EXPECT_EQ(params.dataFlashEndAddress, row.end);
  }
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ChipSelect, HighlightReplacesTheTypedAddressButKeepsTheOption) {
  model.FormShow();
  ChooseSetupAddress("0x123456");
  ClickChip("uPD70F3570x");
  EXPECT_TRUE(model.controls.RadioBtnSet.checked);
  EXPECT_TRUE(model.controls.EditAddr.enabled);
  EXPECT_EQ(model.controls.EditAddr.text, "0xFE000000");
  model.BitBtnOKClick();
  EXPECT_EQ(params.dataFlashStartAddress, 0xFE000000u);
  EXPECT_EQ(params.dataFlashEndAddress, 0xFE007FFFu);

  model.FormShow();  // the option outlives the opening
  EXPECT_TRUE(model.controls.RadioBtnSet.checked);
  EXPECT_TRUE(model.controls.EditAddr.enabled);
}

TEST_F(ChipSelect, DefaultAddressOptionLocksAndResetsTheBox) {
  model.FormShow();
  ClickChip("uPD70F3553x");
  ChooseSetupAddress("0x10");
  ChipSelectControls& c = model.controls;
  SetChecked(c.RadioBtnDfu, true, {&c.RadioBtnDfu, &c.RadioBtnSet});
  EXPECT_FALSE(c.RadioBtnSet.checked);
  EXPECT_FALSE(c.EditAddr.enabled);
  EXPECT_EQ(c.EditAddr.text, "0x02000000");
  model.BitBtnOKClick();
  EXPECT_EQ(params.dataFlashStartAddress, 0x2000000u);
  EXPECT_EQ(params.dataFlashEndAddress, 0x2007FFFu);
}

TEST_F(ChipSelect, AnAddressThatIsNoNumberIsReportedAndTheRestStillStored) {
  params.dataFlashStartAddress = 0x11;
  params.dataFlashEndAddress = 0x22;
  model.FormShow();
  ClickChip("uPD70F3554x");
  ChooseSetupAddress("abc");
  model.BitBtnOKClick();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].second, "'abc' is not a valid integer value");
  EXPECT_EQ(model.modalResult, ModalResult::Ok);
  EXPECT_EQ(params.flashSize, 1536);
  EXPECT_EQ(params.chipTypeCode, 0xC0);
  EXPECT_EQ(params.dataFlashExtent, 128);
  EXPECT_EQ(params.dataFlashWord, 128);
  EXPECT_EQ(params.dataFlashStartAddress, 0x11u);
  EXPECT_EQ(params.dataFlashEndAddress, 0x22u);
}

TEST_F(ChipSelect, M16CR32CStoresItsFixedWindowWhateverTheOption) {
  for (bool setup : {false, true}) {
    SCOPED_TRACE(setup);
    model.FormShow();
    ClickChip("uPD70F3570x");
    ClickChip("R5F64514xFD");
    EXPECT_EQ(model.controls.EditAddr.text, "0xFE000000");  // the last V850 default stays shown
    EXPECT_EQ(model.controls.EditFS.text, "768 KB");
    if (setup) ChooseSetupAddress("abc");
    model.BitBtnOKClick();
    EXPECT_EQ(params.familyCode, kFamilyM16CR32C);
    EXPECT_EQ(params.dataFlashStartAddress, 0x60000u);
    EXPECT_EQ(params.dataFlashEndAddress, 0x61FFFu);
    EXPECT_EQ(params.dataFlashExtent, 8);
    EXPECT_EQ(params.e2Size, 8192);
  }
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ChipSelect, BackToV850AfterM16CR32CStoresFamilySevenAndNoE2) {
  model.FormShow();
  ClickChip("R5F64514xFD");
  model.BitBtnOKClick();
  ClickChip("uPD70F3370x");
  model.BitBtnOKClick();
  EXPECT_EQ(params.familyCode, kFamilyV850);
  EXPECT_EQ(params.e2Size, 0);
  EXPECT_EQ(params.dataFlashExtent, 64);
}

TEST_F(ChipSelect, CancelChangesNoTargetParameter) {
  model.FormShow();
  ClickChip("uPD70F3746x");
  model.BitBtnOKClick();
  const TargetParams before = params;

  model.FormShow();
  ClickChip("uPD70F3485");
  ClickChip("R5F6451MxFD");
  model.BitBtnCancelClick();
  EXPECT_EQ(model.modalResult, ModalResult::Cancel);
  EXPECT_TRUE(params == before);
}

TEST_F(ChipSelect, UPD70F3000BlockCountIsTheSameAfterAnyChip) {
  for (std::string_view before : {"uPD70F3624", "uPD70F3570x", "uPD76F0168GC-701"}) {
    model.FormShow();
    ClickChip(before);
    ClickChip("uPD70F3000");
    model.BitBtnOKClick();
    EXPECT_EQ(params.blockSize, 4096) << before;
    EXPECT_EQ(params.blockCount, 16) << before;
    EXPECT_EQ(params.dataFlashSize, 0) << before;
  }
}

TEST_F(ChipSelect, NoHighlightedChipDerivesNothing) {
  model.FormShow();
  ClickChip("uPD70F3554x");
  const SelectionRecord before = model.record;
  model.controls.ListBoxChips.itemIndex = -1;
  model.ListBoxChipsClick();
  EXPECT_EQ(model.record.chipIndex, before.chipIndex);
  EXPECT_EQ(model.controls.EditSelChip.text, "uPD70F3554x");
  model.controls.ListBoxSeries.itemIndex = 22;
  model.ListBoxSeriesClick();
  EXPECT_EQ(model.controls.ListBoxChips.items.size(), 26u);
}

}  // namespace
}  // namespace korvex
