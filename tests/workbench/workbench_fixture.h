#pragma once
// A headless workbench over the fake machine. Chips are chosen the way the operator does:
// the chip button, the catalogue's selection dialog, OK.
#include <gtest/gtest.h>

#include <string>

#include "chips/catalogue.h"
#include "fakes/fake_machine.h"

namespace korvex {

// The chip button of `wb`, `name` highlighted in its series, OK (`confirm` false: Cancel).
inline void ChooseChip(Workbench& wb, fakes::FakeDialogs& dialogs, const std::string& name,
                       bool confirm = true) {
  const auto found = FindChip(name);
  ASSERT_FALSE(found.empty()) << name;
  dialogs.chipSelect = [&, at = found.front()](ChipSelectModel& dialog) {
    dialog.FormShow();
    dialog.controls.ListBoxSeries.itemIndex = at.series;
    dialog.ListBoxSeriesClick();
    dialog.controls.ListBoxChips.itemIndex = at.index;
    dialog.ListBoxChipsClick();
    if (!confirm) {
      dialog.BitBtnCancelClick();
      return false;
    }
    dialog.BitBtnOKClick();
    return true;
  };
  korvex::Run(wb.controls.DevButton.onClick);
}

class WorkbenchFixture : public ::testing::Test, protected fakes::FakeMachine {
 protected:
  Workbench wb{Parts()};
  Controls& c = wb.controls;
  TargetParams& t = wb.params;

  // The window is shown on a machine without a programmer; the line that says so is the
  // connect's tests' business, and starts no story's log.
  void SetUp() override {
    wb.FormShow();
    wb.log.Clear();
  }

  // The chip button, `name` highlighted in its series, OK (`confirm` false: Cancel).
  void Choose(const std::string& name, bool confirm = true) { ChooseChip(wb, dialogs, name, confirm); }
};

}  // namespace korvex
