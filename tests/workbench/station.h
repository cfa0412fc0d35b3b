#pragma once
// Another station beside the fixture's: a second window over its own fake machine, started, so
// that a project saved on one is loaded on a fresh one.
#include "fakes/fakes.h"
#include "workbench/workbench.h"

namespace korvex {

struct Station {
  fakes::FakeSerialLine line;
  fakes::FakePortScanner scanner;
  fakes::FakeDialogs dialogs;
  fakes::FakeClock clock;
  fakes::FakeRandom random;
  fakes::FakeFiles files;
  Workbench wb{Machine{line, scanner, dialogs, clock, random, files}};
  Controls& c = wb.controls;
  TargetParams& t = wb.params;

  Station() { wb.FormShow(); }
};

}  // namespace korvex
