#pragma once
// A whole scripted machine for a workbench: every fake it runs on, in one place.
#include "fakes/fakes.h"
#include "workbench/workbench.h"

namespace korvex::fakes {

// Everything a workbench runs on but its serial line, which the test plugs in.
struct FakeDesk {
  FakePortScanner scanner;
  FakeDialogs dialogs;
  FakeClock clock;
  FakeRandom random;
  FakeFiles files;

  Machine Parts(SerialLine& line) { return Machine{line, scanner, dialogs, clock, random, files}; }
};

struct FakeMachine : FakeDesk {
  FakeSerialLine line;

  Machine Parts() { return FakeDesk::Parts(line); }
};

}  // namespace korvex::fakes
