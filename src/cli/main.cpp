// korvex715car-cli: the workbench from a terminal.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/help_text.h"
#include "cli/reporter.h"
#include "common/version.h"

using namespace korvex::cli;

int main(int argc, char** argv) {
  const std::vector<std::string> words(argv + 1, argv + argc);
  ParsedCommandLine parsed = ParseCommandLine(words);
  Invocation& invocation = parsed.invocation;
  switch (parsed.action) {
    case ParseAction::ProgramHelp:
      std::fputs(ProgramHelp().c_str(), stdout);
      return kExitOk;
    case ParseAction::CommandHelp:
      std::fputs(CommandHelp(*invocation.command).c_str(), stdout);
      return kExitOk;
    case ParseAction::Version:
      std::printf("korvex715car-cli %s\n", korvex::kProgramVersionLong);
      return kExitOk;
    case ParseAction::Run:
    case ParseAction::UsageError:
      break;
  }
  // A usage error is reported in the form asked for, even when the parser stopped before --json.
  const bool json = invocation.flags.contains("--json") || std::ranges::find(words, "--json") != words.end();
  Reporter reporter(json ? OutputMode::Json : OutputMode::Text, invocation.flags.contains("--quiet"),
                    isatty(STDERR_FILENO) == 1);
  invocation.reporter = &reporter;
  reporter.Begin();
  if (parsed.action == ParseAction::UsageError) return UsageError(invocation, parsed.error);
  return invocation.command->run(invocation);
}
