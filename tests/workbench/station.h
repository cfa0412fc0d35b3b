#pragma once
// Another station beside the fixture's: a second window over its own fake machine, started, so
// that a project saved on one is loaded on a fresh one.
#include "fakes/fake_machine.h"

namespace korvex {

struct Station : fakes::FakeMachine {
  Workbench wb{Parts()};
  Controls& c = wb.controls;
  TargetParams& t = wb.params;

  Station() {
    wb.FormShow();
    wb.log.Clear();  // the line that says no programmer was found
  }
};

}  // namespace korvex
