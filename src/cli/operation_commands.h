#pragma once
// The device operations of the window as commands: blank, erase, program, verify, auto, read, ...
// Their names, help and options are in the command table; here is what each runs.
#include <string_view>

#include "cli/operation_session.h"

namespace korvex::cli {

struct OperationCommand {
  const char* name;
  void (Operations::*command)();
  ReadBack readBack;  // the read commands write their area to OUT
  OfferedBy offeredBy;
};

// The command of that name; nullptr when there is none.
const OperationCommand* FindOperationCommand(std::string_view name);

}  // namespace korvex::cli
