#pragma once
// The main window over a workbench whose machine is scripted: no port, no programmer.
#include <memory>

#include "fakes/fakes.h"
#include "gui/main_window.h"
#include "workbench/workbench.h"

namespace korvex::gui::testing {

struct ScriptedMachine {
  fakes::FakeSerialLine line;
  fakes::FakePortScanner scanner;
  fakes::FakeDialogs dialogs;
  fakes::FakeClock clock;
  fakes::FakeRandom random;
  fakes::FakeFiles files;
  Workbench workbench{Machine{line, scanner, dialogs, clock, random, files}};
  MainWindow window{workbench, line};
};

}  // namespace korvex::gui::testing
