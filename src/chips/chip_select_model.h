#pragma once
// The chip selection dialog as a model: its controls in a plain record and the dialog's
// handlers. The window draws `controls`, hands the operator's clicks and typing to it and calls
// the handlers; it holds no rule of its own.
//
// The window opens it with FormShow(), then shows it modally; BitBtnOKClick() stores the chip
// into the target parameters, BitBtnCancelClick() leaves them exactly as they were. After OK the
// main window takes the name in EditSelChip.
#include <string>

#include "chips/selection_record.h"
#include "common/control_types.h"
#include "common/interfaces.h"
#include "common/target_params.h"

namespace korvex {

struct ChipSelectControls {
  std::string caption = "Chip Selection Dialog";
  Label LabelSeries;
  ListBox ListBoxSeries;
  Label LabelChips;
  ListBox ListBoxChips;
  Label LabelSelected;
  Edit EditSelChip;
  Button BitBtnOK;
  Button BitBtnCancel;
  RadioButton RadioBtnNEC;
  GroupBox GroupBox1;
  Label LabelFSZ;
  Edit EditFS;
  Label LabelEESZ;
  Edit EditES;
  Label LabelFD2;
  GroupBox GroupBox2;
  Label Label1;
  RadioButton RadioBtnDfu;
  RadioButton RadioBtnSet;
  Edit EditAddr;
};

enum class ModalResult { None, Ok, Cancel };

class ChipSelectModel {
 public:
  ChipSelectModel(TargetParams& params, Dialogs& dialogs);
  ChipSelectModel(const ChipSelectModel&) = delete;
  ChipSelectModel& operator=(const ChipSelectModel&) = delete;

  // Each opening: the series list filled, series 0 and its first chip highlighted and derived.
  // The address options keep what the operator left.
  void FormShow();
  // The operator highlighted an item of ListBoxSeries / ListBoxChips (its itemIndex is set).
  void ListBoxSeriesClick();
  void ListBoxChipsClick();
  void RadioBtnDfuClick();
  void RadioBtnSetClick();
  // Stores the highlighted chip. A setup address that is not a number is reported and leaves
  // the data flash range as it was; the dialog still closes as confirmed.
  void BitBtnOKClick();
  void BitBtnCancelClick();

  // The name the main window takes after OK.
  const std::string& SelectedChip() const { return controls.EditSelChip.text; }

  ChipSelectControls controls;
  SelectionRecord record;
  ModalResult modalResult = ModalResult::None;

 private:
  void ShowDefaultAddress();

  TargetParams& params_;
  Dialogs& dialogs_;
};

}  // namespace korvex
