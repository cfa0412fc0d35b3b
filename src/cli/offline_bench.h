#pragma once
// A workbench without a programmer, already shown: for set-ups that are checked or saved before
// any port opens.
#include "cli/no_programmer.h"
#include "cli/operation_session.h"

namespace korvex::cli {

struct OfflineBench {
  NoLine line;
  NoPorts ports;
  OperationDialogs dialogs;
  SystemClock clock;
  SystemRandom random;
  SystemFiles files;
  Workbench wb{Machine{line, ports, dialogs, clock, random, files}};

  OfflineBench() { wb.FormShow(); }
};

}  // namespace korvex::cli
