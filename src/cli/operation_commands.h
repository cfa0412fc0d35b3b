#pragma once
// The device operations of the window as commands: blank, erase, program, verify, auto, read, ...
#include <string>
#include <vector>

#include "cli/operation_session.h"

namespace korvex::cli {

struct OperationCommand {
  const char* name;
  const char* summary;
  void (Operations::*command)();
  ReadBack readBack;  // the read commands write their area to OUT
  OfferedBy offeredBy;
};

// The command of that name; nullptr when there is none.
const OperationCommand* FindOperationCommand(const std::string& name);

// The options an operation command takes, each with a value: the paths and the settings.
std::vector<std::string> OperationOptionNames();

// The help of the options every operation command takes.
std::string OperationOptionsHelp();

}  // namespace korvex::cli
