#include "cli/settings_options.h"

#include <algorithm>
#include <cctype>

#include "chips/catalogue.h"
#include "common/number_text.h"

namespace korvex::cli {

namespace {

std::string Unavailable() { return "not offered for this chip with these settings"; }

std::optional<bool> OnOff(const std::string& value) {
  if (value == "on") return true;
  if (value == "off") return false;
  return std::nullopt;
}

// Every container that must be enabled (and shown) for the operator to reach the control.
template <class... C>
bool Reachable(const C&... controls) {
  return ((controls.enabled && controls.visible) && ...);
}

template <CheckBox Controls::*Box>
std::string SetBox(Controls& c, const std::string& value) {
  const auto on = OnOff(value);
  if (!on) return "'" + value + "' is not on or off";
  if (!(c.*Box).enabled) return Unavailable();
  SetChecked(c.*Box, *on);
  return {};
}

// A box the window shows only for some chips.
template <CheckBox Controls::*Box>
std::string SetShownBox(Controls& c, const std::string& value) {
  if (!(c.*Box).visible) return Unavailable();
  return SetBox<Box>(c, value);
}

template <CheckBox Controls::*Box>
std::string SetProtectionBox(Controls& c, const std::string& value) {
  if (!Reachable(c.PanelNEC) || !(c.*Box).visible) return Unavailable();
  return SetBox<Box>(c, value);
}

template <CheckBox Controls::*Box>
std::string SetBurnBox(Controls& c, const std::string& value) {
  if (!Reachable(c.TabSheetBurn)) return Unavailable();
  return SetBox<Box>(c, value);
}

template <SpinEdit Controls::*Spin>
std::string SetSpin(Controls& c, const std::string& value) {
  SpinEdit& spin = c.*Spin;
  const auto number = ParseInteger32(value);
  if (!number) return "'" + value + "' is not a number";
  if (*number < spin.minValue || *number > spin.maxValue)
    return std::to_string(*number) + " is outside " + std::to_string(spin.minValue) + ".." +
           std::to_string(spin.maxValue);
  if (!spin.enabled) return Unavailable();
  SetValue(spin, *number);
  return {};
}

template <SpinEdit Controls::*Spin>
std::string SetBlock(Controls& c, const std::string& value) {
  if (!Reachable(c.TabSheetBurn, c.GrpBoxBlk)) return Unavailable();
  return SetSpin<Spin>(c, value);
}

template <Edit Controls::*Field>
std::string SetField(Controls& c, const std::string& value) {
  Edit& edit = c.*Field;
  if (edit.maxLength > 0 && value.size() > static_cast<size_t>(edit.maxLength))
    return "longer than " + std::to_string(edit.maxLength) + " characters";
  if (!edit.enabled) return Unavailable();
  SetText(edit, value);
  return {};
}

struct Choice {
  const char* word;
  RadioButton Controls::*button;
};

constexpr Choice kInterfaces[] = {
    {"uart", &Controls::RadioBtnUART}, {"csi", &Controls::RadioBtnCSI}, {"csi-hs", &Controls::RadioBtnCSIHS}};
constexpr Choice kVoltages[] = {{"3.3", &Controls::RadioButtonV3}, {"5", &Controls::RadioButtonV5}};
constexpr Choice kModes[] = {{"chip", &Controls::RadioBtnCP}, {"block", &Controls::RadioBtnBLK}};

template <size_t N>
std::string Select(Controls& c, const Choice (&choices)[N], const std::string& value, bool reachable) {
  for (const Choice& choice : choices) {
    if (value != choice.word) continue;
    RadioButton& button = c.*choice.button;
    if (!reachable || !button.enabled) return Unavailable();
    SetChecked(c, button, true);
    return {};
  }
  std::string words;
  for (const Choice& choice : choices) words += std::string(words.empty() ? "" : ", ") + choice.word;
  return "'" + value + "' is not one of " + words;
}

std::string SetInterface(Controls& c, const std::string& v) {
  return Select(c, kInterfaces, v, Reachable(c.GroupBoxIFNEC));
}
std::string SetVoltage(Controls& c, const std::string& v) { return Select(c, kVoltages, v, true); }
std::string SetMode(Controls& c, const std::string& v) {
  return Select(c, kModes, v, Reachable(c.TabSheetBurn));
}

template <RadioGroup Controls::*Group>
std::string SetGroupItem(Controls& c, const std::string& value, std::initializer_list<const char*> words) {
  int index = 0;
  for (const char* word : words) {
    if (value == word) {
      if (!(c.*Group).enabled) return Unavailable();
      SetItemIndex(c.*Group, index);
      return {};
    }
    ++index;
  }
  std::string list;
  for (const char* word : words) list += std::string(list.empty() ? "" : ", ") + word;
  return "'" + value + "' is not one of " + list;
}

std::string SetClock(Controls& c, const std::string& v) {
  return SetGroupItem<&Controls::RadGropClk>(c, v, {"programmer", "board"});
}
std::string SetReset(Controls& c, const std::string& v) {
  return SetGroupItem<&Controls::RadioGrpRST>(c, v, {"hi-z", "low", "pulse"});
}

// "  4  MHz" -> "4", " 4.19/5MHz" -> "4.19/5".
std::string MHzWord(const std::string& item) {
  std::string word;
  for (char ch : item)
    if (ch != ' ') word += ch;
  if (word.ends_with("MHz")) word.resize(word.size() - 3);
  return word;
}

std::string SetOscillator(Controls& c, const std::string& value) {
  ComboBox& list = c.ComboBoxOsc;
  std::string words;
  for (size_t i = 0; i < list.items.size(); ++i) {
    const std::string word = MHzWord(list.items[i]);
    if (word == value) {
      if (!list.enabled) return Unavailable();
      SetItemIndex(list, static_cast<int>(i));
      return {};
    }
    words += (words.empty() ? "" : ", ") + word;
  }
  return "'" + value + "' is not one of " + words;
}

// The order in which the options are applied: every control after the ones whose handlers
// change it (CSI selects 5 V, the programmer's clock resets the oscillator, whole-chip mode
// resets the block range, each enable box opens its fields).
const SettingsOption kOptions[] = {
    {"--interface", "uart|csi|csi-hs", "interface (default uart)", SetInterface},
    {"--voltage", "3.3|5", "target supply voltage", SetVoltage},
    {"--clock", "programmer|board", "clock source: from the programmer, or the crystal on the board",
     SetClock},
    {"--oscillator", "MHZ", "oscillator: 4, 8, 10, 12, 16, 20, 4.19/5 or 6", SetOscillator},
    {"--mode", "chip|block", "whole chip or block erase and programming", SetMode},
    {"--end-block", "N", "last block of the block range (block mode)", SetBlock<&Controls::SpinEditBlkED>},
    {"--start-block", "N", "first block of the block range (block mode)", SetBlock<&Controls::SpinEditBlkSR>},
    {"--prohibit-read", "on|off", "禁止读", SetProtectionBox<&Controls::CheckBoxRD>},
    {"--prohibit-block-erase", "on|off", "禁止块擦除", SetProtectionBox<&Controls::CheckBoxBlock>},
    {"--prohibit-reprogram", "on|off", "禁止块再编程", SetProtectionBox<&Controls::CheckBoxProg>},
    {"--security", "on|off", "write the security flags after a successful verify",
     SetShownBox<&Controls::ChkBoxSecu>},
    {"--erase-data-flash", "on|off", "erase the data flash too", SetBurnBox<&Controls::ChkBoxDFErs>},
    {"--power-off", "on|off", "switch the target supply off after programming (default on)",
     SetBox<&Controls::ChkBoxVDD>},
    {"--reset", "hi-z|low|pulse", "reset signal after programming (default low)", SetReset},
    {"--vdd-time", "MS", "power-up settle time, 30..2000 ms (default 100)",
     SetSpin<&Controls::SpinEditVddTim>},
    {"--reset-time", "MS", "reset settle time, 1..100 ms (default 5)", SetSpin<&Controls::SpinEditRstTim>},
    {"--auto-detect", "on|off", "the programmer detects an inserted chip and programs it",
     SetBox<&Controls::EnAutoProg>},
    {"--insert-time", "MS", "chip insertion settle time, 300..1500 ms (auto-detect)",
     SetSpin<&Controls::SpEditInTim>},
    {"--remove-time", "MS", "chip removal confirmation time, 300..2000 ms (auto-detect)",
     SetSpin<&Controls::SpEditOfTim>},
    {"--serial", "on|off", "write a running serial number into each chip", SetBox<&Controls::CheckBoxSN>},
    {"--serial-start", "NUMBER", "first serial number (serial)", SetField<&Controls::SNEdit>},
    {"--serial-address", "NUMBER", "chip address of the serial number (serial)",
     SetField<&Controls::AddrEdit>},
    {"--serial-increment", "NUMBER", "added after each chip (serial)", SetField<&Controls::GainEdit>},
    {"--online-serial", "on|off", "on-line serial numbers (serial)", SetBox<&Controls::OnLineSN_Chk>},
    {"--quantity-limit", "on|off", "stop after a number of chips", SetBox<&Controls::CheckBoxCtrl>},
    {"--quantity", "N", "chips allowed, 0..262000 (quantity-limit)", SetSpin<&Controls::SpinEditNum>},
};

}  // namespace

std::span<const SettingsOption> SettingsOptionList() { return kOptions; }

bool CliDialogs::ShowChipSelect(ChipSelectModel& model) {
  const std::vector<ChipLocation> found = FindChip(chipName);
  if (found.empty()) return false;
  model.FormShow();
  model.controls.ListBoxSeries.itemIndex = found.front().series;
  model.ListBoxSeriesClick();
  model.controls.ListBoxChips.itemIndex = found.front().index;
  model.ListBoxChipsClick();
  model.BitBtnOKClick();
  return true;
}

std::string ApplySettingsOptions(Workbench& workbench, CliDialogs& dialogs,
                                 const std::map<std::string, std::string>& values) {
  // A project first, so that the options after it change what it set up.
  if (const auto project = values.find("--project"); project != values.end()) {
    if (!workbench.LoadProjectFile(project->second))
      return "--project: " + project->second + " could not be loaded";
  }
  if (const auto chip = values.find("--chip"); chip != values.end()) {
    if (FindChip(chip->second).empty()) return "--chip: unknown chip '" + chip->second + "' (see 'chips')";
    dialogs.chipName = chip->second;
    Run(workbench.controls.DevButton.onClick);
  }
  for (const SettingsOption& option : kOptions) {
    const auto value = values.find(std::string(option.name));
    if (value == values.end()) continue;
    const std::string error = option.apply(workbench.controls, value->second);
    if (!error.empty()) return std::string(option.name) + ": " + error;
  }
  return {};
}

}  // namespace korvex::cli
