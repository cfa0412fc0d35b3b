#include "chips/chip_select_model.h"

#include "chips/catalogue.h"
#include "chips/setup_address.h"
#include "common/text_format.h"

namespace korvex {
namespace {

std::string Hex8(uint32_t value) { return Format("0x%08X", value); }

bool Highlighted(const ListBox& list) {
  return list.itemIndex >= 0 && list.itemIndex < static_cast<int>(list.items.size());
}

}  // namespace

ChipSelectModel::ChipSelectModel(TargetParams& params, Dialogs& dialogs)
    : params_(params), dialogs_(dialogs) {
  ChipSelectControls& c = controls;
  c.LabelSeries.caption = "Chip Series Select:   ";
  c.LabelChips.caption = "Chip Type Select:   ";
  c.LabelSelected.caption = "Chip Selected: ";
  c.EditSelChip.readOnly = true;
  c.BitBtnOK.caption = "OK";
  c.BitBtnCancel.caption = "Cancel";
  c.RadioBtnNEC.caption = "原 NEC 系列";
  c.RadioBtnNEC.checked = true;
  c.RadioBtnNEC.visible = false;
  c.GroupBox1.caption = "Chip Info";
  c.LabelFSZ.caption = "Flash Size:  ";
  c.EditFS.readOnly = true;
  c.LabelEESZ.caption = "Data Flash:  ";
  c.LabelEESZ.visible = false;
  c.EditES.visible = false;
  c.LabelFD2.caption = "Flash Data 2:  ";
  c.LabelFD2.visible = false;
  c.GroupBox2.caption = "Data Flash";
  c.Label1.caption = "Start Address:  ";
  c.RadioBtnDfu.caption = "Use Default Address";
  c.RadioBtnDfu.group = "address";
  c.RadioBtnDfu.checked = true;
  c.RadioBtnSet.caption = "Use Setup Address";
  c.RadioBtnSet.group = "address";
  c.EditAddr.text = "0x400000";
  c.EditAddr.enabled = false;
  c.EditAddr.maxLength = 10;

  c.ListBoxSeries.onClick = [this] { ListBoxSeriesClick(); };
  c.ListBoxChips.onClick = [this] { ListBoxChipsClick(); };
  c.RadioBtnDfu.onClick = [this] { RadioBtnDfuClick(); };
  c.RadioBtnSet.onClick = [this] { RadioBtnSetClick(); };
  c.BitBtnOK.onClick = [this] { BitBtnOKClick(); };
  c.BitBtnCancel.onClick = [this] { BitBtnCancelClick(); };
}

void ChipSelectModel::FormShow() {
  modalResult = ModalResult::None;
  ListBox& series = controls.ListBoxSeries;
  series.items.clear();
  for (const ChipSeries& s : kSeries) series.items.emplace_back(s.name);
  series.itemIndex = 0;
  ListBoxSeriesClick();
}

void ChipSelectModel::ListBoxSeriesClick() {
  const ListBox& series = controls.ListBoxSeries;
  if (!Highlighted(series)) return;
  const ChipSeries& s = kSeries[series.itemIndex];
  ListBox& chips = controls.ListBoxChips;
  chips.items.assign(s.chips.begin(), s.chips.end());
  record.chipTypeCode = s.typeCode;
  chips.itemIndex = 0;
  SetText(controls.EditSelChip, chips.items[0]);
  ListBoxChipsClick();
}

void ChipSelectModel::ListBoxChipsClick() {
  const ListBox& chips = controls.ListBoxChips;
  // Nothing highlighted: nothing to derive, and no list position to send as the chip index.
  if (!Highlighted(chips)) return;
  record.chipIndex = static_cast<uint8_t>(chips.itemIndex);
  SetText(controls.EditSelChip, chips.items[chips.itemIndex]);
  Derive(record, controls.ListBoxSeries.itemIndex, controls.EditSelChip.text);
  controls.LabelEESZ.visible = false;
  controls.EditES.visible = false;
  controls.LabelFD2.visible = false;
  ShowDefaultAddress();  // whichever address option is selected
  SetText(controls.EditFS, std::to_string(record.flashSize) + " KB");
}

void ChipSelectModel::ShowDefaultAddress() { SetText(controls.EditAddr, Hex8(record.defaultDataFlashStart)); }

void ChipSelectModel::RadioBtnDfuClick() {
  controls.EditAddr.enabled = false;
  ShowDefaultAddress();
}

void ChipSelectModel::RadioBtnSetClick() { controls.EditAddr.enabled = true; }

void ChipSelectModel::BitBtnOKClick() {
  modalResult = ModalResult::Ok;
  const uint32_t keptStart = params_.dataFlashStartAddress;
  const uint32_t keptEnd = params_.dataFlashEndAddress;
  StoreSelection(record, params_);
  if (record.familyCode != kFamilyV850 || !controls.RadioBtnSet.checked) return;

  const std::string& text = controls.EditAddr.text;
  if (const auto start = ParseSetupAddress(text)) {
    params_.dataFlashStartAddress = *start;
    params_.dataFlashEndAddress = *start + uint32_t{record.dataFlashSize} * 1024 - 1;
  } else {
    params_.dataFlashStartAddress = keptStart;
    params_.dataFlashEndAddress = keptEnd;
    dialogs_.ShowMessage(MessageKind::Error, "'" + text + "' is not a valid integer value");
  }
}

void ChipSelectModel::BitBtnCancelClick() { modalResult = ModalResult::Cancel; }

}  // namespace korvex
