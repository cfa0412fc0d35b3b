#include "cli/commands.h"
#include "cli/reporter.h"

namespace korvex::cli {

int UsageError(const Invocation& invocation, const std::string& text) {
  const std::string name(invocation.command ? invocation.command->name : "korvex715car-cli");
  return invocation.reporter->Result(name, kExitUsage, text + " (see --help)");
}

}  // namespace korvex::cli
