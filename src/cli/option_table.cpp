// Every option of korvex715car-cli. An option used by more than one command means the same
// in each; a command lists the names it takes in command_table.cpp.
#include "cli/option_table.h"

#include <algorithm>

#include "cli/settings_options.h"

namespace korvex::cli {

namespace {

constexpr OptionSpec kOwnOptions[] = {
    // Universal: every command takes them, before or after its name.
    {"--json", 0, "", "JSON Lines events on stdout instead of text (see korvex715car-cli(1), JSON OUTPUT)"},
    {"--quiet", 'q', "", "print only the result line (with --json, only the result event)"},
    {"--verbose", 'v', "", "one line per frame on stderr: command, length, result code, time"},
    {"--help", 'h', "", "show the command's help"},
    {"--version", 'V', "", "show the version"},
    // Global: before or after the command, for the commands that take them.
    {"--port", 'p', "PORT",
     "the programmer's port: a device path, relative to here or absolute, or a name under /dev "
     "(default: the last one 'ports' lists)",
     Complete::Port},
    {"--project", 0, "FILE",
     "a project file loaded first, as the window loads it (chip, settings, object file)", Complete::File,
     "prj"},
    {"--trace", 0, "FILE",
     "write every frame sent and every reply decoded to FILE, with its time, as korvex715car-sim --trace "
     "does",
     Complete::File},
    // The commands' own.
    {"--chip", 'c', "NAME", "the target chip, as the chip selection dialog confirms it (see 'chips')",
     Complete::Chip},
    {"--file", 'f', "FILE", "object file for the main flash: .hex, .s19, .mot, .bin or none (binary)",
     Complete::File, kObjectFileExtensions},
    {"--data-flash", 0, "FILE", "object file for the data flash (.hex, .s19, .mot, .bin)", Complete::File,
     kObjectFileExtensions},
    {"--e2", 0, "FILE", "object file for the E2 area (.hex, .s19, .mot, .bin)", Complete::File,
     kObjectFileExtensions},
    {"--records", 0, "URL",
     "also send each production record to the line's PostgreSQL store (postgresql://...; default "
     "$KORVEX_RECORDS); the station's journal keeps it first, and what the server missed waits there"},
    {"--records-required", 0, "",
     "no record, no programming: nothing starts when the station's records journal cannot be written"},
    {"--slot", 0, "NAME=PORT", "a programmer's port under a slot name of its own"},
    {"--all", 0, "", "every port the port scan finds (see 'ports'), in sort order"},
    {"--by-path", 0, "",
     "every port under /dev/serial/by-path, each slot named after its entry, so a slot stays the same "
     "socket of the fixture (KORVEX_SERIAL_BY_PATH names another directory, for tests)"},
    {"--all-or-none", 0, "", "test-open every port first, and send nothing when one is missing or busy"},
    {"--advance-project", 0, "",
     "with serial numbers on: write the next free start number into the project file of --project, for "
     "the next panel"},
    {"--retry-failed", 0, "",
     "run only the slots that did not succeed in the last gang run of the records, each with the serial "
     "number that run gave it"},
};

constexpr std::string_view kUniversal[] = {"--json", "--quiet", "--verbose", "--help", "--version"};
constexpr std::string_view kGlobal[] = {"--port", "--project", "--trace"};

Complete CompletionOf(std::string_view valueName) {
  return valueName.find('|') != std::string_view::npos ? Complete::Words : Complete::None;
}

std::vector<OptionSpec> BuildOptions() {
  std::vector<OptionSpec> options(std::begin(kOwnOptions), std::end(kOwnOptions));
  // "on|off" offers its words; the value names of the settings are their completions.
  for (const SettingsOption& s : SettingsOptionList())
    options.push_back({s.name, 0, s.value, s.help, CompletionOf(s.value), s.value});
  return options;
}

}  // namespace

bool IsUniversalOption(std::string_view name) {
  return std::ranges::find(kUniversal, name) != std::end(kUniversal);
}

bool IsGlobalOption(std::string_view name) {
  return IsUniversalOption(name) || std::ranges::find(kGlobal, name) != std::end(kGlobal);
}

std::span<const OptionSpec> AllOptions() {
  static const std::vector<OptionSpec> options = BuildOptions();
  return options;
}

const OptionSpec* FindOption(std::string_view name) {
  for (const OptionSpec& option : AllOptions())
    if (option.name == name) return &option;
  return nullptr;
}

const OptionSpec* FindShortOption(char shortName) {
  for (const OptionSpec& option : AllOptions())
    if (option.shortName != 0 && option.shortName == shortName) return &option;
  return nullptr;
}

const OptionSpec* FindOption(const CommandSpec* command, std::string_view name) {
  if (command)
    for (const OptionSpec& option : command->ownOptions)
      if (option.name == name) return &option;
  return FindOption(name);
}

const OptionSpec* FindShortOption(const CommandSpec* command, char shortName) {
  if (command)
    for (const OptionSpec& option : command->ownOptions)
      if (option.shortName != 0 && option.shortName == shortName) return &option;
  return FindShortOption(shortName);
}

const CommandSpec* FindCommand(std::string_view name) {
  for (const CommandSpec& command : AllCommands())
    if (command.name == name) return &command;
  return nullptr;
}

bool Takes(const CommandSpec& command, std::string_view option) {
  if (IsUniversalOption(option)) return true;
  if (std::ranges::find(command.options, option) != command.options.end()) return true;
  if (std::ranges::any_of(command.ownOptions, [&](const OptionSpec& own) { return own.name == option; }))
    return true;
  if (!command.settings) return false;
  return std::ranges::any_of(SettingsOptionList(), [&](const SettingsOption& s) { return s.name == option; });
}

std::vector<const OptionSpec*> OptionsOf(const CommandSpec& command) {
  std::vector<const OptionSpec*> options;
  for (std::string_view name : command.options) options.push_back(FindOption(name));
  for (const OptionSpec& own : command.ownOptions) options.push_back(&own);
  if (command.settings)
    for (const SettingsOption& s : SettingsOptionList()) options.push_back(FindOption(s.name));
  for (std::string_view name : kUniversal) options.push_back(FindOption(name));
  return options;
}

}  // namespace korvex::cli
