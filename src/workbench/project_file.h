#pragma once
// Project files: the chosen chip, the settings page and the object file path in one text file,
// so that a production set-up is saved once and restored at every station. One value a line,
// numbers in decimal, addresses as signed 32-bit values; 43 lines, 47 with the serial number
// and the quantity limit on. The code page and the CR LF belong to the Files interface.
#include <string>
#include <vector>

#include "common/controls.h"
#include "common/target_params.h"

namespace korvex {

inline constexpr const char* kProjectHeader = ";Korvex715Car Project File V3!";
inline constexpr const char* kNotProjectFile = "Not Valid Korvex715xx Project File";

// The lines of a project for the window as it stands: the target parameters as they are (the
// settings are not gathered first), the settings controls and the object file information line.
std::vector<std::string> ProjectFileLines(const Controls& controls, const TargetParams& params);

enum class ProjectLoadStatus {
  Refused,  // not a project file: nothing was changed
  Stopped,  // a number could not be read: what came before it stays applied
  Read,     // every line applied; the object file is still to be loaded
};

struct ProjectLoad {
  ProjectLoadStatus status = ProjectLoadStatus::Refused;
  std::string message;     // Refused and Stopped: the text to show
  std::string objectFile;  // Read: the path of the object file to load
};

// Applies a project's lines to the window, each as the operator's click would (the controls'
// own handlers run when their state changes). The chip name goes into MCUNameEdit after the
// settings, so that the chip name change configures the window from the restored target
// parameters, completed by what the catalogue gives that chip beyond the file's lines; the settings that
// configuration preselects (clock source, oscillator, supply voltage, chip detection) are then set back to
// the project's, and the block range follows. Values are kept within their fields: numbers in the width of
// their target parameter, spin edits within their range, items within their list, texts within the edit's
// length.
ProjectLoad ApplyProjectLines(const std::vector<std::string>& lines, Controls& controls,
                              TargetParams& params);

}  // namespace korvex
