#include "workbench/project_file.h"

#include <algorithm>
#include <cstdint>

#include "chips/catalogue.h"
#include "chips/data_flash_controls.h"
#include "chips/selection_record.h"
#include "common/number_text.h"

namespace korvex {

namespace {

constexpr const char* kDeviceLine = "V850xx";
constexpr const char* kZeroLine = "0";
constexpr const char* kSupply3V = "3V";
constexpr const char* kSupply5V = "5V";
constexpr const char* kSerialOn = "S/N is Enabled!";
constexpr const char* kSerialOff = "S/N is Disabled!";
constexpr const char* kQuantityOn = "Number Control is Enabled!";
constexpr const char* kQuantityOff = "Number Control is Diabled!";
constexpr const char* kWholeChipMode = "0";
constexpr const char* kBlockMode = "0F";
constexpr const char* kEndOfFile = "End of File!";

// The reset and supply line: the reset signal item in bits 0-1, the supply box in bit 4.
constexpr int kResetItemMask = 3;
constexpr int kSupplyOffBit = 16;
constexpr int kClockItemMask = 3;
constexpr int kOscillatorItemMask = 7;

std::string Number(int value) { return std::to_string(value); }
std::string Flag(const CheckBox& box) { return box.checked ? "1" : "0"; }
// Addresses are written as the signed 32-bit value of their bits.
std::string Address(uint32_t address) { return Number(static_cast<int32_t>(address)); }

// The first `maxLength` characters (UTF-8 code points) of `text`; 0 = no limit.
std::string WithinLength(const std::string& text, int maxLength) {
  if (maxLength <= 0) return text;
  size_t end = 0;
  for (int chars = 0; end < text.size() && chars < maxLength; ++chars) {
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  }
  return text.substr(0, end);
}

// An item index within the control's list, as the list itself would take it.
template <class List>
void SetItemWithin(List& list, int index) {
  SetItemIndex(list, std::clamp(index, 0, std::max(0, static_cast<int>(list.items.size()) - 1)));
}

// The values the catalogue gives the named chip beyond the file's lines, as its selection
// stores them: without them a station that did not choose the chip itself would send the
// programmer other parameters than the one that saved the project. A name the catalogue does
// not hold, or holds as another chip than the file's codes say, leaves them as they are.
void RestoreChipFlags(const std::string& chipName, TargetParams& t) {
  const std::vector<ChipLocation> found = FindChip(chipName);
  if (found.empty()) return;
  SelectionRecord chip;
  Derive(chip, found.front().series, chipName);
  if (chip.familyCode == t.familyCode && chip.chipTypeCode == t.chipTypeCode) StoreChipFlags(chip, t);
}

// Reads a project's lines in order. Past the end of a short file every line reads as empty, so
// a truncated file stops at its first missing number.
class ProjectReader {
 public:
  explicit ProjectReader(const std::vector<std::string>& lines) : lines_(lines) {}

  std::string Text() {
    const size_t index = read_++;
    return index < lines_.size() ? lines_[index] : std::string();
  }
  void Skip(int count) {
    for (int i = 0; i < count; ++i) Text();
  }
  // A text the edit cannot hold stops loading: cut short, a serial number or address would
  // silently become another one.
  bool TextInto(Edit& edit) {
    const std::string text = Text();
    if (WithinLength(text, edit.maxLength) != text) {
      message_ = "Line " + std::to_string(read_) + ": '" + text + "' is longer than its field (" +
                 std::to_string(edit.maxLength) + " characters)";
      return false;
    }
    SetText(edit, text);
    return true;
  }

  // The next line in the system's integer conversion; false, with the message, when it is none.
  bool Number(int32_t& value) { return Convert(Text(), "", value); }
  // The next line as a hexadecimal number without its prefix.
  bool HexNumber(int32_t& value) { return Convert(Text(), "$", value); }

  // Numbers land in a field of their own width: its low bits, as the field holds them.
  template <class Field>
  bool Into(Field& field) {
    int32_t value = 0;
    if (!Number(value)) return false;
    field = static_cast<Field>(static_cast<uint32_t>(value));
    return true;
  }
  bool Spin(SpinEdit& spin) {
    int32_t value = 0;
    if (!Number(value)) return false;
    SetValue(spin, value);
    return true;
  }
  bool Box(CheckBox& box) {
    int32_t value = 0;
    if (!Number(value)) return false;
    SetChecked(box, value > 0);
    return true;
  }

  ProjectLoad Stop() const { return {ProjectLoadStatus::Stopped, message_, {}}; }

 private:
  bool Convert(const std::string& text, const char* prefix, int32_t& value) {
    const auto parsed = ParseInteger32(prefix + text);
    if (parsed) {
      value = *parsed;
      return true;
    }
    message_ = "Line " + std::to_string(read_) + ": '" + text + "' is not a valid integer value";
    return false;
  }

  const std::vector<std::string>& lines_;
  size_t read_ = 0;  // lines read so far: the number of the line last read
  std::string message_;
};

}  // namespace

std::vector<std::string> ProjectFileLines(const Controls& c, const TargetParams& t) {
  std::vector<std::string> lines = {
      kProjectHeader,
      kDeviceLine,
      kZeroLine,
      Number(t.familyCode),
      Number(t.chipTypeCode),
      Number(t.chipIndex),
      c.MCUNameEdit.text,
      Number(t.dataFlashSize),
      Number(t.flashSize),
      Number(t.chipTypeCode),
      Number(t.chipIndex),
      Number(t.blockCount),
      Number(t.blockSize),
      Number(t.dataFlashWord),
      kZeroLine,
      Address(t.dataFlashStartAddress),
      Address(t.dataFlashEndAddress),
      Number(c.SpinEditVddTim.value),
      Number(c.SpinEditRstTim.value),
      Number((c.ChkBoxVDD.checked ? kSupplyOffBit : 0) + c.RadioGrpRST.itemIndex),
      kZeroLine,
      Flag(c.EnAutoProg),
      Number(c.SpEditInTim.value),
      Number(c.SpEditOfTim.value),
      kZeroLine,
      kZeroLine,
      Number(t.interfaceByte),
      Flag(c.CheckBoxBlock),
      Flag(c.CheckBoxProg),
      Flag(c.CheckBoxBoot),
      Flag(c.CheckBoxRD),
      Number(c.RadGropClk.itemIndex),
      Number(c.ComboBoxOsc.itemIndex),
      kZeroLine,
      kZeroLine,
      c.RadioButtonV3.checked ? kSupply3V : kSupply5V,
  };
  if (c.CheckBoxSN.checked) {
    lines.insert(lines.end(), {kSerialOn, c.SNEdit.text, c.GainEdit.text, c.AddrEdit.text});
  } else {
    lines.push_back(kSerialOff);
  }
  if (c.CheckBoxCtrl.checked) {
    lines.insert(lines.end(), {kQuantityOn, Number(c.SpinEditNum.value)});
  } else {
    lines.push_back(kQuantityOff);
  }
  lines.insert(lines.end(),
               {c.RadioBtnBLK.checked ? kBlockMode : kWholeChipMode, Number(c.SpinEditBlkSR.value),
                Number(c.SpinEditBlkED.value), c.FileInfoEdit.text, kEndOfFile});
  return lines;
}

ProjectLoad ApplyProjectLines(const std::vector<std::string>& lines, Controls& c, TargetParams& t) {
  ProjectReader in(lines);
  if (in.Text() != kProjectHeader) return {ProjectLoadStatus::Refused, kNotProjectFile, {}};
  in.Skip(2);

  // The chip as the chip selection left it; its name waits until everything else is in place.
  if (!in.Into(t.familyCode) || !in.Into(t.chipTypeCode) || !in.Into(t.chipIndex)) return in.Stop();
  const std::string chipName = in.Text();
  if (!in.Into(t.dataFlashSize) || !in.Into(t.flashSize) || !in.Into(t.chipTypeCode) ||
      !in.Into(t.chipIndex) || !in.Into(t.blockCount) || !in.Into(t.blockSize) || !in.Into(t.dataFlashWord))
    return in.Stop();
  in.Skip(1);
  if (!in.Into(t.dataFlashStartAddress) || !in.Into(t.dataFlashEndAddress)) return in.Stop();

  // The settings page.
  int32_t resetSupply = 0;
  if (!in.Spin(c.SpinEditVddTim) || !in.Spin(c.SpinEditRstTim) || !in.Number(resetSupply)) return in.Stop();
  SetItemWithin(c.RadioGrpRST, resetSupply & kResetItemMask);
  SetChecked(c.ChkBoxVDD, (resetSupply & kSupplyOffBit) != 0);
  in.Skip(1);
  if (!in.Box(c.EnAutoProg) || !in.Spin(c.SpEditInTim) || !in.Spin(c.SpEditOfTim)) return in.Stop();
  const bool autoDetect = c.EnAutoProg.checked;
  in.Skip(2);
  // The interface byte of the last gathering; the interface buttons are not restored from it.
  if (!in.Into(t.interfaceByte) || !in.Box(c.CheckBoxBlock) || !in.Box(c.CheckBoxProg) ||
      !in.Box(c.CheckBoxBoot) || !in.Box(c.CheckBoxRD))
    return in.Stop();
  int32_t clock = 0;
  int32_t oscillator = 0;
  if (!in.Number(clock)) return in.Stop();
  SetItemWithin(c.RadGropClk, clock & kClockItemMask);
  if (!in.Number(oscillator)) return in.Stop();
  SetItemWithin(c.ComboBoxOsc, oscillator & kOscillatorItemMask);
  SetChecked(c.CheckBoxCtrl, false);
  in.Skip(2);
  RadioButton& supply = in.Text() == kSupply3V ? c.RadioButtonV3 : c.RadioButtonV5;
  SetChecked(c, supply, true);

  // Serial numbers and the quantity limit, each followed by its box's own click handling.
  const bool serialNumbers = in.Text() == kSerialOn;
  SetChecked(c.CheckBoxSN, serialNumbers);
  if (serialNumbers) {
    if (!in.TextInto(c.SNEdit) || !in.TextInto(c.GainEdit) || !in.TextInto(c.AddrEdit)) return in.Stop();
  }
  Run(c.CheckBoxSN.onClick);
  if (in.Text() == kQuantityOn) {
    SetChecked(c.CheckBoxCtrl, true);
    if (!in.Spin(c.SpinEditNum)) return in.Stop();
  } else {
    SetChecked(c.CheckBoxCtrl, false);
    SetValue(c.SpinEditNum, 0);
  }
  Run(c.CheckBoxCtrl.onClick);

  // The chip name change configures the window from the target parameters restored above,
  // after the data flash entries the chip button sets before it. It preselects the chip's
  // clock source, oscillator and supply and clears the chip detection; the project keeps the
  // operator's choices, so they are set back.
  const std::string shownName = WithinLength(chipName, c.MCUNameEdit.maxLength);
  RestoreChipFlags(shownName, t);
  DataFlashControls(c, t);
  SetText(c.MCUNameEdit, shownName);
  SetChecked(c.EnAutoProg, autoDetect);
  SetItemWithin(c.RadGropClk, clock & kClockItemMask);
  SetItemWithin(c.ComboBoxOsc, oscillator & kOscillatorItemMask);
  SetChecked(c, supply, true);

  // The block range after the configuration, which set it to the whole flash. The end block
  // goes first: the start block is held at or below the end block shown, which is still the
  // previous project's when the chip name did not change.
  int32_t mode = 0;
  if (!in.HexNumber(mode)) return in.Stop();
  SetChecked(c, mode == 0 ? c.RadioBtnCP : c.RadioBtnBLK, true);
  int32_t startBlock = 0;
  int32_t endBlock = 0;
  if (!in.Number(startBlock) || !in.Number(endBlock)) return in.Stop();
  SetValue(c.SpinEditBlkED, endBlock);
  SetValue(c.SpinEditBlkSR, startBlock);

  return {ProjectLoadStatus::Read, {}, in.Text()};
}

}  // namespace korvex
