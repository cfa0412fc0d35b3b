#include "workbench/option_ocdid_model.h"

#include <algorithm>
#include <cstdio>

namespace korvex {

namespace {

constexpr size_t kOcdIdBytes = 12;  // the 4 spare bytes behind them are never written here

// Designed range of both flash-shield spin edits; the maximum follows the chip when shown.
constexpr int kDesignedMaxBlock = 127;

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string HexByte(uint8_t value) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", value);
  return text;
}

}  // namespace

std::vector<uint8_t> HexBytes(const std::string& text, size_t count) {
  std::vector<uint8_t> bytes;
  int high = -1;
  for (char c : text) {
    if (c == ' ') continue;
    const int digit = DigitValue(c);
    if (digit < 0) return {};
    if (high < 0) {
      high = digit;
      continue;
    }
    bytes.push_back(static_cast<uint8_t>(high * 16 + digit));
    high = -1;
  }
  if (high >= 0 || bytes.size() != count) return {};
  return bytes;
}

OptionOcdIdModel::OptionOcdIdModel(TargetParams& params, Dialogs& dialogs)
    : params_(params), dialogs_(dialogs) {
  LabelOID.caption = "OCDID:  ";
  LabelOption.caption = "Option:   ";
  LabelFSWS.caption = "FSW Block Start: ";
  LabelFSWE.caption = "FSW Block End: ";
  EditOID.text = "FF FF FF FF FF FF FF FF FF FF FF FF";
  EditOID.maxLength = 35;
  EditOption.text = "FFFFFFFF";
  EditOption.maxLength = 8;
  for (SpinEdit* spin : {&SpinEditFSWS, &SpinEditFSWE}) spin->maxValue = kDesignedMaxBlock;
  BitBtn1.caption = "OK";
  BitBtn1.onClick = [this] { BitBtn1Click(); };
}

void OptionOcdIdModel::FormShow() {
  closeRequested = false;
  focusedControl = "EditOID";

  std::string oid = HexByte(params_.ocdId[0]);
  for (size_t i = 1; i < kOcdIdBytes; ++i) oid += " " + HexByte(params_.ocdId[i]);
  SetText(EditOID, oid);

  SetText(EditOption, HexByte(params_.optionWord1 & 0xFF) + HexByte(params_.optionWord1 >> 8) +
                          HexByte(params_.optionWord2 & 0xFF) + HexByte(params_.optionWord2 >> 8));

  // In this order: a spin edit keeps its value within the range it has when the value is set,
  // so the start value is kept within the maximum it had before this opening.
  SetValue(SpinEditFSWS, params_.flashShieldStartBlock);
  const int lastBlock = params_.blockCount - 1;
  SpinEditFSWE.maxValue = lastBlock;
  SetValue(SpinEditFSWE, params_.flashShieldEndBlock);
  SpinEditFSWS.maxValue = lastBlock;
}

void OptionOcdIdModel::BitBtn1Click() {
  closeRequested = false;
  // Bytes nobody typed would become a debugger password or protection nobody chose.
  const std::vector<uint8_t> oid = HexBytes(EditOID.text, kOcdIdBytes);
  const std::vector<uint8_t> option = HexBytes(EditOption.text, 4);
  const bool oidRefused = oid.empty();
  if (oidRefused || option.empty()) {
    focusedControl = oidRefused ? "EditOID" : "EditOption";
    dialogs_.ShowMessage(MessageKind::Warning, oidRefused ? kBadOcdIdText : kBadOptionText);
    return;
  }
  params_.flashShieldStartBlock = static_cast<uint16_t>(SpinEditFSWS.value);
  params_.flashShieldEndBlock = static_cast<uint16_t>(SpinEditFSWE.value);
  std::copy(oid.begin(), oid.end(), params_.ocdId.begin());
  params_.optionWord1 = static_cast<uint16_t>(option[0] | option[1] << 8);
  params_.optionWord2 = static_cast<uint16_t>(option[2] | option[3] << 8);
  closeRequested = true;
}

}  // namespace korvex
