#pragma once
// The Option and OCD-ID dialog as a plain control record: the OCD-ID bytes, the four option
// bytes and the flash-shield block window of the target parameters, typed by the operator.
// The window draws the controls, writes the operator's input back into them and calls the
// handlers; the dialog only stores values, it reports no errors.
#include <cstdint>
#include <string>

#include "common/control_types.h"
#include "common/target_params.h"

namespace korvex {

class OptionOcdIdModel {
 public:
  explicit OptionOcdIdModel(TargetParams& params);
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
  // Stores the controls into the target parameters. Closes the dialog unless the option text
  // is short: then the focus goes to the option field and the option words stay unchanged.
  void BitBtn1Click();

  // What the window reads after a handler.
  bool closeRequested = false;
  std::string focusedControl;  // object name of the control that has the focus

 private:
  TargetParams& params_;
};

// The value of a character pair under the dialog's rule: a digit is 0-9 or upper-case A-F;
// a high character that is not a digit counts as 0; a low character that is not a digit
// leaves the high digit alone, unshifted.
uint8_t HexPair(char high, char low);

}  // namespace korvex
