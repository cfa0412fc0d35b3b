#include "cli/help_text.h"

#include <algorithm>

namespace korvex::cli {

namespace {

constexpr size_t kLabelWidth = 32;
constexpr size_t kLineWidth = 100;

// The label, then the help wrapped at word ends into the column beside it.
std::string Column(const std::string& left, std::string_view right) {
  std::string text = "  " + left;
  text.resize(std::max(text.size() + 2, kLabelWidth), ' ');
  size_t column = text.size();
  while (!right.empty()) {
    size_t take = right.size();
    if (column + take > kLineWidth) {
      const size_t space = right.rfind(' ', kLineWidth > column ? kLineWidth - column : 0);
      take = space == std::string_view::npos || space == 0 ? right.find(' ') : space;
      if (take == std::string_view::npos) take = right.size();
    }
    text += std::string(right.substr(0, take));
    right.remove_prefix(std::min(take + 1, right.size()));
    if (!right.empty()) {
      text += "\n" + std::string(kLabelWidth, ' ');
      column = kLabelWidth;
    }
  }
  return text + "\n";
}

}  // namespace

std::string Synopsis(const CommandSpec& command) {
  std::string text = std::string(command.name) + " [options]";
  for (const PositionalSpec& word : command.positionals)
    text += word.required ? " " + std::string(word.name) : " [" + std::string(word.name) + "]";
  return text;
}

std::string OptionLabel(const OptionSpec& option) {
  std::string label(option.name);
  if (option.shortName) label += std::string(", -") + option.shortName;
  if (!option.valueName.empty()) label += " " + std::string(option.valueName);
  return label;
}

std::string ProgramHelp() {
  std::string text =
      "usage: korvex715car-cli [global options] COMMAND [options] [words]\n"
      "       korvex715car-cli COMMAND --help\n"
      "\n"
      "The workbench of the Korvex715Car programmer from a terminal. Options and words may stand in\n"
      "any order, as --opt VALUE or --opt=VALUE; -- ends the options.\n"
      "\n"
      "commands:\n";
  for (const CommandSpec& command : AllCommands()) text += Column(std::string(command.name), command.summary);
  text += "\nglobal options (before or after the command):\n";
  for (const OptionSpec& option : AllOptions())
    if (IsGlobalOption(option.name)) text += Column(OptionLabel(option), option.help);
  text += "\n" + std::string(kExitCodesText);
  return text;
}

std::string CommandHelp(const CommandSpec& command) {
  std::string text = "usage: korvex715car-cli " + Synopsis(command) + "\n\n" + std::string(command.summary) +
                     ".\n" + std::string(command.description) + "\n\nexample: korvex715car-cli " +
                     std::string(command.example) + "\n\noptions:\n";
  for (const OptionSpec* option : OptionsOf(command)) text += Column(OptionLabel(*option), option->help);
  text += "\n" + std::string(kExitCodesText);
  return text;
}

}  // namespace korvex::cli
