#pragma once
// The command line of korvex715car-cli as data: every option and every command. Parsing,
// --help, the man page and the shell completions all come from these tables, so a command
// or option written here is offered everywhere at once.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvex::cli {

struct Invocation;

// What a shell completes for a value or a positional word.
enum class Complete { None, File, Directory, Chip, Port, Words };

struct OptionSpec {
  std::string_view name;       // "--port"
  char shortName;              // 'p', or 0
  std::string_view valueName;  // "PORT"; empty for a flag
  std::string_view help;       // one line
  Complete complete = Complete::None;
  // File: the extensions offered, blank-separated ("hex s19 mot bin"); Words: the words.
  std::string_view words = {};
};

struct PositionalSpec {
  std::string_view name;  // "FILE"
  bool required;
  Complete complete = Complete::None;
  std::string_view words = {};
};

struct CommandSpec {
  std::string_view name;
  std::string_view summary;      // one line
  std::string_view description;  // what the command does, for --help and the man page
  std::string_view example;      // one command line, after the program's name
  std::span<const PositionalSpec> positionals;
  std::span<const std::string_view> options;  // names of the options the command takes
  bool settings;                              // takes the settings options too
  int (*run)(const Invocation&);
  // Options that may be given more than once, each value kept (Invocation::lists).
  std::span<const std::string_view> repeatable = {};
  // The first word names a device operation; the words after it are that command's own.
  bool nested = false;
  // Options of this command alone; they may reuse a name the catalogue gives another meaning.
  std::span<const OptionSpec> ownOptions = {};
};

// The options every command takes: --json, --quiet, --verbose, --help, --version.
bool IsUniversalOption(std::string_view name);
// The options that may stand before the command as well: the universal ones, --port,
// --project and --trace.
bool IsGlobalOption(std::string_view name);

// Every option of every command, the settings options among them.
std::span<const OptionSpec> AllOptions();
const OptionSpec* FindOption(std::string_view name);
const OptionSpec* FindShortOption(char shortName);
// As the command sees it: its own options first (any option before a command: `command` null).
const OptionSpec* FindOption(const CommandSpec* command, std::string_view name);
const OptionSpec* FindShortOption(const CommandSpec* command, char shortName);

std::span<const CommandSpec> AllCommands();
const CommandSpec* FindCommand(std::string_view name);

// The options `command` takes, in the order its help lists them (universal ones last).
std::vector<const OptionSpec*> OptionsOf(const CommandSpec& command);
bool Takes(const CommandSpec& command, std::string_view option);

// The extensions the main flash loader takes, as the options' help and the completions
// offer them.
inline constexpr std::string_view kObjectFileExtensions = "hex s19 mot bin";

// Exit codes, as --help and the man page explain them.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitNoProgrammer = 3;
inline constexpr int kExitInterrupted = 130;  // SIGINT; SIGTERM ends with 143
inline constexpr std::string_view kExitCodesText =
    "Exit codes: 0 success; 1 the operation ran and failed (the message says why); 2 a usage error\n"
    "or a check before the port was opened (chip, file, setting); 3 no programmer found, or its port\n"
    "could not be opened (busy, permission); 130 interrupted by SIGINT, 143 by SIGTERM.\n";

}  // namespace korvex::cli
