// The serial number and quantity control tabs.
#include <cstdio>

#include "workbench/workbench.h"

namespace korvex {

namespace {

// With serial numbers off the programmer is given an address no chip uses for them.
constexpr uint32_t kNoSerialAddress = 0xFFFF;

// Eight digits with leading zeros and no prefix, so two halves can be joined into one 16-digit
// number.
std::string Hex8(uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", value);
  return text;
}

}  // namespace

void Workbench::CheckBoxSNClick() {
  Controls& c = controls;
  const bool on = c.CheckBoxSN.checked;
  c.AddrEdit.enabled = c.SNEdit.enabled = c.GainEdit.enabled = c.OnLineSN_Chk.enabled = on;
  if (on) {
    params.serialNumberEnable = kFlagOn;
    return;
  }
  // Switching off also clears the number and parks the address, so no earlier serial setting
  // lingers in the parameters.
  params.serialNumberEnable = 0;
  params.serialNumberLow = 0;
  params.serialNumberAddress = kNoSerialAddress;
  SetChecked(c.OnLineSN_Chk, false);
}

void Workbench::CheckBoxSNLClick() {
  Controls& c = controls;
  if (c.CheckBoxSNL.checked) {
    c.CheckBoxSNL.caption = "8字节长度";
    params.serialNumberLength = 8;
    // The limit is the prefix plus the digits: 2 + 16 for eight bytes, 2 + 8 for four. It is set
    // before the text, so the longer number fits.
    c.SNEdit.maxLength = 18;
    SetText(c.SNEdit, "0x" + Hex8(params.serialNumberHigh) + Hex8(params.serialNumberLow));
  } else {
    c.CheckBoxSNL.caption = "4字节长度";
    params.serialNumberLength = 4;
    c.SNEdit.maxLength = 10;
    SetText(c.SNEdit, "0x" + Hex8(params.serialNumberLow));
  }
}

void Workbench::CheckBoxCtrlClick() {
  const bool on = controls.CheckBoxCtrl.checked;
  controls.SpinEditNum.enabled = on;
  params.quantityLimitEnable = on ? kFlagOn : 0;
  // -1 stands for no limit, as in GatherSettings.
  if (!on) params.quantityLimit = -1;
}

}  // namespace korvex
