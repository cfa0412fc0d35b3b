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
  return -1;
}

std::string HexByte(uint8_t value) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", value);
  return text;
}

}  // namespace

uint8_t HexPair(char high, char low) {
  const int h = std::max(DigitValue(high), 0);
  const int l = DigitValue(low);
  return static_cast<uint8_t>(l >= 0 ? h * 16 + l : h);
}

OptionOcdIdModel::OptionOcdIdModel(TargetParams& params) : params_(params) {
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
  params_.flashShieldStartBlock = static_cast<uint16_t>(SpinEditFSWS.value);
  params_.flashShieldEndBlock = static_cast<uint16_t>(SpinEditFSWE.value);

  size_t next = 0;
  char high = 0;
  bool haveHigh = false;
  for (char c : EditOID.text) {
    if (c == ' ') continue;
    if (!haveHigh) {
      high = c;
      haveHigh = true;
      continue;
    }
    haveHigh = false;
    if (next == kOcdIdBytes) break;
    params_.ocdId[next++] = HexPair(high, c);
  }

  const std::string& option = EditOption.text;
  if (option.size() < 8) {
    focusedControl = "EditOption";
    return;
  }
  params_.optionWord1 =
      static_cast<uint16_t>(HexPair(option[0], option[1]) | HexPair(option[2], option[3]) << 8);
  params_.optionWord2 =
      static_cast<uint16_t>(HexPair(option[4], option[5]) | HexPair(option[6], option[7]) << 8);
  closeRequested = true;
}

}  // namespace korvex
