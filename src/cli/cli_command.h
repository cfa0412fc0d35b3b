#pragma once
// Commands of korvex715car-cli. Each command lives in its own cmd_*.cpp and registers itself
// with a static KORVEX_CLI_COMMAND(...) line, so adding a command touches no shared file.
#include <string>
#include <vector>

namespace korvex::cli {

struct CliCommand {
  std::string name;      // first word on the command line, e.g. "connect"
  std::string synopsis;  // e.g. "connect [--port P]"
  std::string summary;   // one line for --help
  // args: the words after the command name (global options already removed by main).
  int (*run)(const std::vector<std::string>& args);
  bool takesProject = false;  // takes the global --project FILE (the commands with the settings options)
};

bool RegisterCommand(CliCommand command);
const std::vector<CliCommand>& Commands();

}  // namespace korvex::cli

#define KORVEX_CLI_CONCAT2(a, b) a##b
#define KORVEX_CLI_CONCAT(a, b) KORVEX_CLI_CONCAT2(a, b)
#define KORVEX_CLI_COMMAND(...)                                        \
  static const bool KORVEX_CLI_CONCAT(korvexCliRegistered, __LINE__) = \
      ::korvex::cli::RegisterCommand(::korvex::cli::CliCommand{__VA_ARGS__})
