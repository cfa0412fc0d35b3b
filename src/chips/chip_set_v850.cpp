#include "chips/chip_set_v850.h"

#include "common/text_format.h"

namespace korvex {

namespace {

constexpr uint8_t kTypeUnlisted = 0x80;  // no catalogue chip; comes only from project files

// The oscillator and clock defaults by chip type code; the first row whose range holds the code
// applies.
struct OscillatorRule {
  uint8_t first, last;
  uint8_t oscillatorIndex;
  int clockCode;  // -1: unchanged
  bool hideReadProtection;
  bool boardClock;    // clock source "在板时钟晶振"
  bool optionConfig;  // the OCD-ID/option button and menu item
};

constexpr OscillatorRule kOscillatorRules[] = {
    {0x92, 0x92, 0, -1, true, false, false},  {0xB0, 0xB0, 0, 1, false, true, false},
    {0xC0, 0xC0, 4, 60, false, false, true},  {0xC2, 0xFF, 4, 0, false, false, true},
    {0x00, 0xC1, 1, -1, false, false, false},
};

struct CapabilityRule {
  uint8_t chipTypeCode;
  uint8_t capability;
};

constexpr uint8_t kDefaultCapability = 0x04;
constexpr CapabilityRule kCapabilities[] = {
    {0x80, 0xA1}, {0x92, 0xA1}, {0x90, 0x02}, {0x93, 0x02}, {0xB0, 0x02}, {0x91, 0x24},
    {0x94, 0x05}, {0x95, 0x05}, {0x96, 0x05}, {0x97, 0x05}, {0x98, 0x05}, {0x99, 0x05},
    {0x9A, 0x05}, {0x9B, 0x05}, {0x9D, 0x05}, {0xC0, 0x05}, {0xC2, 0x05}, {0xC4, 0x05},
};

enum class Voltage { V3, V5, ByChipIndex, Not5V };

struct VoltageRule {
  uint8_t chipTypeCode;
  Voltage voltage;
};

constexpr VoltageRule kVoltages[] = {
    {0x90, Voltage::V3},    {0x91, Voltage::V3}, {0x92, Voltage::V3},          {0x94, Voltage::V3},
    {0x95, Voltage::V3},    {0x9A, Voltage::V3}, {0x9D, Voltage::V3},          {0xC0, Voltage::V3},
    {0x93, Voltage::V5},    {0x96, Voltage::V5}, {0x97, Voltage::V5},          {0x98, Voltage::V5},
    {0x9B, Voltage::V5},    {0xB0, Voltage::V5}, {0x99, Voltage::ByChipIndex}, {0xC2, Voltage::Not5V},
    {0xC4, Voltage::Not5V},
};
// Type 0x99: the chips from this index on run at 3.3 V, the first ones at 5 V.
constexpr uint8_t kFirst3V3ChipOf99 = 3;

void SelectOscillator(Controls& c, TargetParams& t, uint8_t index) {
  t.oscillatorIndex = index;
  SetItemIndex(c.ComboBoxOsc, index);
}

void CheckVoltage(Controls& c, bool fiveVolt) {
  SetChecked(c, fiveVolt ? c.RadioButtonV5 : c.RadioButtonV3, true);
}

uint8_t ChipCapabilityCode(uint8_t chipTypeCode) {
  for (const CapabilityRule& rule : kCapabilities)
    if (rule.chipTypeCode == chipTypeCode) return rule.capability;
  return kDefaultCapability;
}

}  // namespace

std::string ChipInfoText(const TargetParams& t) {
  if (t.dataFlashSize == 0)
    return Format("Flash=%dKB, Block Size=%d. No Data Flash", t.flashSize, t.blockSize);
  return Format("Flash=%dKB, Block Size=%d. Data Flash=%dKB", t.flashSize, t.blockSize, t.dataFlashSize);
}

void ChipSetV850(Controls& c, TargetParams& t, const std::string& chipName) {
  t.clockCode = 0;
  t.flashStartAddress = 0;
  t.flashEndAddress = uint32_t{t.flashSize} * 1024 - 1;

  c.TabSheetBurn.visible = true;
  c.PageControlBurn.activePage = kPageBurn;
  SetChecked(c, c.RadioBtnCP, true);
  c.RadioBtnCP.enabled = true;
  SetItemIndex(c.RadGropClk, 0);
  c.RadGropClk.enabled = true;
  c.GrpBoxBlk.enabled = c.ChkBoxDFErs.enabled = c.ChkBoxDFPrg.enabled = true;
  c.CheckBoxBlock.enabled = c.CheckBoxProg.enabled = true;
  SetChecked(c.ChkBoxSecu, false);
  c.ChkBoxSecu.enabled = true;
  c.CheckBoxRD.visible = false;
  c.RadioButtonV3.enabled = true;
  SetChecked(c, c.RadioButtonV3, true);
  SetChecked(c, c.RadioButtonV5, false);
  c.WriteOption1.visible = false;
  // Shown again below for the chips that have OCD-ID and option bytes, so it always follows the chip.
  c.BitBtnCfg.visible = false;

  if (t.chipTypeCode == kTypeUnlisted) {
    c.RadioBtnUART.enabled = false;
    SetChecked(c, c.RadioBtnUART, false);
    c.RadioBtnCSI.enabled = true;
    SetChecked(c, c.RadioBtnCSI, true);
    c.ComboBoxOsc.enabled = true;
    c.SpdBtnRdMain.enabled = c.SpdBtnRdData.enabled = false;
    c.DataFlashBLC.enabled = false;
    if (chipName.size() >= 9 && chipName[8] >= '3') {
      SetChecked(c, c.RadioButtonV5, true);
      SetChecked(c, c.RadioButtonV3, false);
    }
  } else {
    c.CheckBoxRD.visible = true;
    c.RadioBtnUART.enabled = true;
    SetChecked(c, c.RadioBtnUART, true);
    c.RadioBtnCSI.enabled = true;
    SetChecked(c, c.RadioButtonV3, true);
    c.RadioButtonV3.enabled = true;
    for (const OscillatorRule& rule : kOscillatorRules) {
      if (t.chipTypeCode < rule.first || t.chipTypeCode > rule.last) continue;
      SelectOscillator(c, t, rule.oscillatorIndex);
      if (rule.clockCode >= 0) t.clockCode = static_cast<uint8_t>(rule.clockCode);
      if (rule.hideReadProtection) c.CheckBoxRD.visible = false;
      if (rule.boardClock) SetItemIndex(c.RadGropClk, 1);
      if (rule.optionConfig) c.BitBtnCfg.visible = c.WriteOption1.visible = true;
      break;
    }
  }

  SetChecked(c.EnAutoProg, false);
  c.TabSheetChip.visible = true;
  c.PageControlBurn.activePage = kPageChip;
}

void CapabilityAndVoltage(Controls& c, TargetParams& t) {
  t.chipCapabilityCode = ChipCapabilityCode(t.chipTypeCode);
  for (const VoltageRule& rule : kVoltages) {
    if (rule.chipTypeCode != t.chipTypeCode) continue;
    switch (rule.voltage) {
      case Voltage::V3:
        CheckVoltage(c, false);
        break;
      case Voltage::V5:
        CheckVoltage(c, true);
        break;
      case Voltage::ByChipIndex:
        CheckVoltage(c, t.chipIndex < kFirst3V3ChipOf99);
        break;
      case Voltage::Not5V:
        SetChecked(c, c.RadioButtonV5, false);
        break;
    }
    return;
  }
}

void TypeB0Settings(Controls& c, TargetParams& t) {
  t.clockCode = 1;
  SetChecked(c, c.RadioBtnCP, true);
  c.CheckBoxRD.visible = false;
  c.CheckBoxProg.enabled = c.CheckBoxBlock.enabled = false;
  SetChecked(c.ChkBoxSecu, false);
  c.ChkBoxSecu.enabled = false;
}

}  // namespace korvex
