#pragma once
// A whole scripted machine for a workbench: every fake it runs on, in one place.
#include "fakes/fakes.h"
#include "workbench/workbench.h"

namespace korvex::fakes {

struct FakeMachine {
  FakeSerialLine line;
  FakePortScanner scanner;
  FakeDialogs dialogs;
  FakeClock clock;
  FakeRandom random;
  FakeFiles files;

  Machine Parts() { return Machine{line, scanner, dialogs, clock, random, files}; }
};

}  // namespace korvex::fakes
