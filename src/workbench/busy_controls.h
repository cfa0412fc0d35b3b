#pragma once
// While an operation runs, the window offers nothing that would start another one, load into
// the images, choose another chip or change a setting the operation sends, and its status bar
// names the operation. The rule lives here; the window shows the controls as they stand.
#include <string>

#include "common/controls.h"
#include "common/workbench_state.h"

namespace korvex {

// Locks the controls while the busy flag is set, unlocks them once it is clear, and names the
// running operation in the status bar.
void ShowBusyState(Controls& controls, const WorkbenchState& state);

// "正在执行：芯片编程", for a stage of the automatic run "正在执行：自动编程（芯片编程）";
// empty while no operation runs.
std::string RunningOperationText(const Controls& controls, const WorkbenchState& state);

}  // namespace korvex
