#pragma once
// The Option and OCD-ID dialog as a plain control record: the OCD-ID bytes, the four option
// bytes and the flash-shield block window of the target parameters, typed by the operator.
// The window draws the controls, writes the operator's input back into them and calls the
// handlers. What reaches the chip's protection is what the operator typed, whole: a text that
// is not hex of the right length is refused with a message and stores nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "common/control_types.h"
#include "common/interfaces.h"
#include "common/target_params.h"

namespace korvex {

class OptionOcdIdModel {
 public:
  OptionOcdIdModel(TargetParams& params, Dialogs& dialogs);
  OptionOcdIdModel(const OptionOcdIdModel&) = delete;  // its handlers point at it
  OptionOcdIdModel& operator=(const OptionOcdIdModel&) = delete;

  std::string Caption = "Option and OCDID Setup";
  Label LabelOID;
  Label LabelOption;
  Label LabelFSWS;
  Label LabelFSWE;
  Edit EditOID;
  Edit EditOption;
  SpinEdit SpinEditFSWS;
  SpinEdit SpinEditFSWE;
  Button BitBtn1;  // "OK", the default button, runs BitBtn1Click; there is no cancel button

  // Fills the controls from the target parameters; the OCD-ID field gets the focus.
  void FormShow();
  // Stores the controls into the target parameters and closes the dialog. An OCD-ID text that
  // is not 12 hex bytes (blanks between digits are free) or an option text that is not 8 hex
  // digits is refused with kBadOcdIdText or kBadOptionText: the dialog stays open with the
  // focus on that field, and nothing is stored.
  void BitBtn1Click();

  // What the window reads after a handler.
  bool closeRequested = false;
  std::string focusedControl;  // object name of the control that has the focus

 private:
  TargetParams& params_;
  Dialogs& dialogs_;
};

inline constexpr const char* kBadOcdIdText =
    "OCDID须为12个字节的十六进制数，例如：FF FF FF FF FF FF FF FF FF FF FF FF";
inline constexpr const char* kBadOptionText = "Option须为8位十六进制数，例如：FFFFFFFF";

// The bytes of a hex text: pairs of digits 0-9, A-F or a-f, blanks between the digits ignored.
// Empty unless the text holds exactly `count` bytes and nothing else.
std::vector<uint8_t> HexBytes(const std::string& text, size_t count);

}  // namespace korvex
