// The settings page's own reactions while the operator changes it.
#include "workbench/settings_gathering.h"
#include "workbench/workbench.h"

namespace korvex {

namespace {

// Shown when a box is ticked, not when it is cleared, and purely informative: the tick stays.
constexpr const char* kBootWarning = "警告：启用此功能，Boot Block将不能被擦除和再编程！";
constexpr const char* kChipWarning = "警告：启用此功能，芯片将不能被擦除和再编程！";

}  // namespace

bool Workbench::GatherSettings() {
  // The namespace has to be spelled out, because inside the class the plain name finds this member
  // function, which takes no arguments.
  const std::string fault =
      korvex::GatherSettings(controls, params, state, dialogs_, images.images.MainFlash());
  if (!fault.empty()) log.Append(fault, LogSeverity::Failure);
  return fault.empty();
}

bool Workbench::GatherSettingsForOperation() {
  if (!GatherSettings()) return false;
  // Comes after the gathering, which writes the range pages from the block numbers and would
  // overwrite the override.
  if (params.familyCode == kFamilyM16CR32C) ApplyFamilyRangeOverride(params);
  return true;
}

void Workbench::RadioBtnUARTClick() {
  params.interfaceByte = kInterfaceUART;
  controls.RadGropClk.enabled = true;
}

void Workbench::RadioBtnCSIClick() {
  // Leaves just the interface code in the byte; GatherSettings builds it again from the controls,
  // so their state is what counts in the end.
  params.interfaceByte = kInterfaceCSI;
  SetChecked(controls, controls.RadioButtonV5, true);
}

void Workbench::RadioBtnCSIHSClick() {
  params.interfaceByte = kInterfaceCSIHS;
  // High-speed CSI offers no clock choice, so the clock group and oscillator are locked;
  // RadioBtnUARTClick unlocks the group again.
  controls.RadGropClk.enabled = false;
  controls.ComboBoxOsc.enabled = false;
  SetChecked(controls, controls.RadioButtonV5, true);
}

void Workbench::RadioButtonV3Click() { params.interfaceByte &= static_cast<uint8_t>(~kInterface5V); }

void Workbench::RadioButtonV5Click() { params.interfaceByte |= kInterface5V; }

void Workbench::RadGropClkClick() {
  if (controls.RadGropClk.itemIndex == 1) controls.ComboBoxOsc.enabled = true;
  if (controls.RadGropClk.itemIndex == 0) SetItemIndex(controls.ComboBoxOsc, 1);
}

void Workbench::RadioBtnBLKClick() {
  Controls& c = controls;
  c.LabelBlkSR.enabled = c.LabelBlkED.enabled = true;
  c.SpinEditBlkSR.enabled = c.SpinEditBlkED.enabled = true;
  c.ChkBoxDFErs.enabled = c.ChkBoxDFPrg.enabled = true;
}

void Workbench::RadioBtnCPClick() {
  Controls& c = controls;
  c.LabelBlkSR.enabled = c.LabelBlkED.enabled = false;
  c.SpinEditBlkSR.enabled = c.SpinEditBlkED.enabled = false;
  c.ChkBoxDFErs.enabled = true;
  c.ChkBoxDFPrg.enabled = false;
  SetValue(c.SpinEditBlkSR, 0);
  // The last block is the count less one, so 64 blocks give the range 0 to 63.
  SetValue(c.SpinEditBlkED, params.blockCount - 1);
}

void Workbench::SpinEditBlkEDChange() {
  SpinEdit& start = controls.SpinEditBlkSR;
  const SpinEdit& end = controls.SpinEditBlkED;
  // The start is pulled down before its maximum, so it does not sit above its own limit: with
  // start 8, an end of 5 makes both 5. GatherSettings mends a reversed range the other way, by
  // raising the end.
  if (end.value < start.value) SetValue(start, end.value);
  start.maxValue = end.value;
}

void Workbench::CheckBoxBootClick() {
  if (!controls.CheckBoxBoot.checked) return;
  dialogs_.Beep();
  dialogs_.ShowMessage(MessageKind::Warning, kBootWarning);
}

void Workbench::CheckBoxChipClick() {
  if (!controls.CheckBoxChip.checked) return;
  dialogs_.Beep();
  dialogs_.ShowMessage(MessageKind::Warning, kChipWarning);
}

void Workbench::EnAutoProgClick() {
  const bool on = controls.EnAutoProg.checked;
  // The parameter follows at once, without waiting for the next gathering, which sets it from the
  // same box.
  params.autoStartFlag = on ? kFlagOn : 0;
  controls.SpEditInTim.enabled = on;
  controls.SpEditOfTim.enabled = on;
}

}  // namespace korvex
