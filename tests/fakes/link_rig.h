#pragma once
// A device link over fake machine parts, reporting to a recorder: for the link's tests and its
// fuzz target.
#include "common/info_log.h"
#include "common/target_params.h"
#include "common/workbench_state.h"
#include "device_link/device_link.h"
#include "fakes/fakes.h"
#include "fakes/link_recorder.h"

namespace korvex::fakes {

struct LinkRig {
  TargetParams params;
  WorkbenchState state;
  InfoLog log;
  LinkRecorder events{log};
  FakeSerialLine line;
  FakePortScanner scanner;
  FakeDialogs dialogs;
  FakeClock clock;
  DeviceLink link{params, state, events, line, scanner, dialogs, clock};
};

}  // namespace korvex::fakes
