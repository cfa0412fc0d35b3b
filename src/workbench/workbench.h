#pragma once
// The workbench: the one object that owns what the system keeps for its whole run (target
// parameters, workbench state, control model, information log, the device link with its
// buffers, the images with their sums and grids, the device operations, the chip selection
// and option dialog models) and whose methods are the main window's handlers.
//
// The Qt window and the command line build one Workbench over the machine's interfaces, call
// FormShow once, hand operator input to the handlers (mostly through the controls' onClick /
// onChange, which the constructor wires) and re-read the controls after every event.
#include <string>

#include "chips/chip_select_model.h"
#include "common/controls.h"
#include "common/info_log.h"
#include "common/interfaces.h"
#include "common/target_params.h"
#include "common/workbench_state.h"
#include "device_link/device_link.h"
#include "images/image_unit.h"
#include "workbench/image_controls.h"
#include "workbench/link_controls.h"
#include "workbench/link_fan_out.h"
#include "workbench/operations.h"
#include "workbench/option_ocdid_model.h"
#include "workbench/record_keeper.h"

namespace korvex {

// The machine the workbench runs on.
struct Machine {
  SerialLine& line;
  PortScanner& scanner;
  Dialogs& dialogs;
  Clock& clock;
  Random& random;
  Files& files;
};

class Workbench {
 public:
  explicit Workbench(const Machine& machine);
  Workbench(const Workbench&) = delete;
  Workbench& operator=(const Workbench&) = delete;

  TargetParams params;
  WorkbenchState state;
  Controls controls;
  InfoLog log;
  // The link's reports shown in the controls and the log.
  LinkControls linkControls{controls, log};
  // The production record of each device operation, written when it ends.
  RecordKeeper records{params, state, controls, log, link, images};
  // The link reports to the controls first, then to the records.
  LinkFanOut linkListeners{&linkControls, &records};
  DeviceLink link;
  ImageUnit images;
  // The image unit's reports shown in the controls.
  ImageControls imageControls{controls};
  // What the loaders, savers and reports work on; its hooks run the chip configuration's
  // effective data size and ID code display after a main flash load.
  ImageContext imageContext;
  Operations operations;
  ChipSelectModel chipSelect;
  OptionOcdIdModel optionOcdId;

  // --- Start-up and shutdown ---
  // The window is first shown: state and target parameter defaults, the start pages, the
  // random seed, then the port list and a connection attempt.
  void FormShow();
  // The window closes, by any route: closes the port and writes the log file.
  void FormClose();
  // A log line saying where the log file goes, when that is not the start-up directory.
  void NoteLogFolder();
  // Every character typed in the window, before the focused control sees it (it still does).
  void FormKeyPress(char key);
  // "退出": closes the port and asks the window to close (which then runs FormClose).
  void SpdBtnExitClick();
  bool closeRequested = false;
  void About1Click();
  // The controls as the busy flag leaves them: locked while an operation runs, the status bar
  // naming it. The window calls it before it shows the controls.
  void ShowBusyState();

  // --- The information log's popup menu ---
  void ClearInformation1Click();
  void Copy1Click();
  void SaveInformationToFile1Click();

  // --- Programming settings ---
  // Gathers the settings page into the target parameters before an operation; false (the
  // setting and why logged) when one does not gather.
  bool GatherSettings();
  // Gathering as every operation command does it: with the M16C/R32C range override.
  bool GatherSettingsForOperation();
  void RadioBtnUARTClick();
  void RadioBtnCSIClick();
  void RadioBtnCSIHSClick();
  void RadioButtonV3Click();
  void RadioButtonV5Click();
  void RadGropClkClick();
  void RadioBtnBLKClick();
  void RadioBtnCPClick();
  void SpinEditBlkEDChange();
  void CheckBoxBootClick();
  void CheckBoxChipClick();
  void EnAutoProgClick();

  // --- Serial numbers and quantity control ---
  void CheckBoxSNClick();
  void CheckBoxSNLClick();
  void CheckBoxCtrlClick();

  // --- Chip-dependent configuration ---
  // The chip button: the chip selection dialog, and after OK its chip into the chip name field.
  void DevButtonClick();
  // "配置芯片OCDID/Option": the Option and OCD-ID dialog.
  void BitBtnCfgClick();
  // The chip name field changed: configures the window and the target parameters for the chip
  // whose catalogue values are already in the target parameters.
  void MCUNameEditChange();
  // The used part of a V850 main flash image, and the ID code bytes of an M16C/R32C one.
  void EffectiveDataSize();
  void ShowIdCode();

  // --- Project files ---
  // The three entries are hidden in the standard layout; the window shows them on request.
  void ShowProjectEntries();
  void SavetoProject1Click();
  void LoadProjectFile1Click();
  // The same with the file named instead of chosen in a dialog. Save: true when written. Load:
  // true when the project was applied whole and its object file loaded.
  bool SaveProjectFile(const std::string& path);
  bool LoadProjectFile(const std::string& path);

 private:
  void WireHandlers();
  // `handler`, refused with the log line `refusal` while an operation runs.
  Handler WhenIdle(const char* refusal, Handler handler);
  bool RefusedWhileBusy(const char* refusal);
  OperationHooks Hooks();
  bool ProjectCanBeSaved();
  bool WriteProjectFile(const std::string& path);
  // The log file's folder, and a log line when it is not the start-up directory.
  void ChooseLogFolder();
  // The information log to a file; a file that cannot be written is reported with its reason.
  void WriteLogLines(const std::string& path);

  Dialogs& dialogs_;
  Clock& clock_;
  Random& random_;
  Files& files_;
  SerialLine& line_;
  // The OCD-ID bytes are the ID code of an M16C/R32C file, not the operator's.
  bool ocdIdFromFile_ = false;
};

}  // namespace korvex
