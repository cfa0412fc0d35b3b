#pragma once
// The control model: one member per control of the main window, named as the window names it.
// The Qt window builds one widget per member with the same object name and re-reads the model
// after every event; every rule lives in the workbench handlers, none in the window.
#include "control_types.h"

namespace korvex {

struct Controls {
  // Device link: port list, device panel, progress bar, operation timer.
  ComboBox ComboBoxCOM;
  Button BtnFresh;
  Button BitBtnFindDev;
  Panel InfoPanel;
  ProgressBar ProgBarX;
  bool Timer1Enabled = false;

  // Object-file information line and the file fields.
  Edit FileInfoEdit;
  Edit ProductEdit;
  Edit DateEdit;

  // Chip choice.
  Edit MCUNameEdit;
  Button DevButton;

  StatusBar StatusBar1;
};

}  // namespace korvex
