#pragma once
// State the workbench keeps between operations. Bytes used as booleans, as the frames and
// project files carry them. Member defaults are the values set when the window is first shown.
#include <cstdint>
#include <string>

namespace korvex {

struct WorkbenchState {
  uint8_t fileLoaded = 0;  // the main flash image holds valid data
  // The last data flash or E2 file could not be used (damaged, unknown extension): that area
  // holds nothing to send until a file of it loads whole.
  uint8_t dataFlashLoadFailed = 0;
  uint8_t e2LoadFailed = 0;
  uint8_t chipConfirmed = 0;      // a chip was chosen in the chip selection dialog
  uint8_t deviceConnected = 0;    // the programmer answered the probe
  uint8_t busy = 0;               // an operation is running
  uint8_t automaticRun = 0;       // the running operation is an automatic run
  uint8_t blockMode = 0;          // block mode at the last settings gathering
  uint8_t dataFlashPresent = 1;   // the chip has a data flash
  uint8_t extendedFrameMode = 0;  // decided by each successful probe reply
  uint8_t operationCode = 0;      // routes replies to their continuation
  std::string startupDirectory;
  // Where the log file goes: the start-up directory, or the user's data folder when that one
  // takes no file (a desktop launch from /, a read-only station image).
  std::string logFolder;
};

}  // namespace korvex
