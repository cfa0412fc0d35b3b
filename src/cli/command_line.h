#pragma once
// One parser for every command, driven by the option table. Options and positional words in
// any order; "--opt value" and "--opt=value"; "-p value" and "-pvalue"; "--" ends the options;
// the global options before or after the command. An unknown option, a missing value, a
// single-value option given twice or a word too many is a usage error.
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "cli/option_table.h"

namespace korvex::cli {

class Reporter;
struct ParsedCommandLine;

// A parsed command line, handed to the command's run function.
struct Invocation {
  const CommandSpec* command = nullptr;
  std::map<std::string, std::string> values;  // "--port" -> "/dev/ttyUSB0"
  std::set<std::string> flags;                // "--json"
  std::vector<std::string> positionals;
  // Every value of each option, in order: more than one for the command's repeatable options.
  std::map<std::string, std::vector<std::string>> lists;
  // A nested command (the device operation of "gang"), parsed on its own.
  std::shared_ptr<const ParsedCommandLine> inner;
  Reporter* reporter = nullptr;  // where the command's events go (set by main)

  bool Has(std::string_view option) const;
  // The option's value, or "" when it is not given.
  std::string Value(std::string_view option) const;
  // The values of the settings options, the project and the chip among them.
  std::map<std::string, std::string> SettingsValues() const;
};

enum class ParseAction { Run, CommandHelp, ProgramHelp, Version, UsageError };

struct ParsedCommandLine {
  ParseAction action = ParseAction::UsageError;
  Invocation invocation;
  std::string error;  // for UsageError: the text after the program's or the command's name
};

// `words`: the arguments after the program's name.
ParsedCommandLine ParseCommandLine(std::span<const std::string> words);

// The closest of `candidates` to `word`, when one is close enough to be a slip of the finger.
std::string NearestName(std::string_view word, std::span<const std::string> candidates);

}  // namespace korvex::cli
