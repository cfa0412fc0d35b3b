#include "cli/cli_command.h"

namespace korvex::cli {

static std::vector<CliCommand>& Registry() {
  static std::vector<CliCommand> commands;
  return commands;
}

bool RegisterCommand(CliCommand command) {
  Registry().push_back(std::move(command));
  return true;
}

const std::vector<CliCommand>& Commands() { return Registry(); }

}  // namespace korvex::cli
