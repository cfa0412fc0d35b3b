#pragma once
// The main window over a workbench whose machine is scripted: no port, no programmer.
#include <memory>

#include "fakes/fake_machine.h"
#include "gui/main_window.h"
#include "workbench/workbench.h"

namespace korvex::gui::testing {

struct ScriptedMachine : fakes::FakeMachine {
  Workbench workbench{Parts()};
  MainWindow window{workbench, line};
};

}  // namespace korvex::gui::testing
