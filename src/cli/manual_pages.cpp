#include "cli/manual_pages.h"

#include <sstream>
#include <string_view>

#include "cli/help_text.h"
#include "cli/option_table.h"
#include "common/version.h"
#include "common/window_usage.h"
#include "sim/sim_arguments.h"

namespace korvex::cli {

namespace {

// Text as man(7) shows it: backslashes escaped, hyphens as minus signs (so options can be
// searched and copied), a line that would start a request guarded.
std::string Roff(std::string_view text) {
  std::string out;
  bool lineStart = true;
  for (const char c : text) {
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
    lineStart = c == '\n';
  }
  return out;
}

std::string Header(std::string_view program, std::string_view summary) {
  return ".TH " + Roff(std::string(program)) + " 1 \"\" \"" + Roff(std::string(kProgramVersion)) +
         "\" \"User Commands\"\n.SH NAME\n" + Roff(std::string(program)) + " \\- " +
         Roff(std::string(summary)) + "\n";
}

std::string Option(const OptionSpec& option) {
  return ".TP\n.B " + Roff(OptionLabel(option)) + "\n" + Roff(option.help) + "\n";
}

// The simulator's usage text: a line "  --opt VALUE   help" starts an option, an indented line
// goes on with its help, any other line is text of its own.
std::string UsageText(std::string_view usage) {
  std::string out;
  std::istringstream lines{std::string(usage)};
  bool skippedSynopsis = false;
  for (std::string line; std::getline(lines, line);) {
    if (!skippedSynopsis) {
      skippedSynopsis = true;
      continue;
    }
    const size_t text = line.find_first_not_of(' ');
    if (text == std::string::npos) {
      out += ".PP\n";
    } else if (text == 2 && line[2] == '-') {
      const size_t gap = line.find("  ", 2);
      const size_t help = gap == std::string::npos ? std::string::npos : line.find_first_not_of(' ', gap);
      out += ".TP\n.B " + Roff(line.substr(2, gap - 2)) + "\n";
      if (help != std::string::npos) out += Roff(line.substr(help)) + "\n";
    } else {
      out += Roff(line.substr(text)) + "\n";
    }
  }
  return out;
}

// The first line of a usage text, "usage: PROGRAM [options]", as the page's synopsis.
std::string Synopsis(std::string_view usage) {
  std::string_view line = usage.substr(0, usage.find('\n'));
  if (line.starts_with("usage: ")) line.remove_prefix(7);
  const size_t blank = line.find(' ');
  return ".SH SYNOPSIS\n.B " + Roff(line.substr(0, blank)) + "\n" +
         (blank == std::string_view::npos ? "" : Roff(line.substr(blank + 1)) + "\n");
}

}  // namespace

std::string CliManualPage() {
  std::string page = Header("korvex715car-cli", "the Korvex715Car programmer's workbench from a terminal");
  page +=
      ".SH SYNOPSIS\n.B korvex715car\\-cli\n[\\fIglobal options\\fR] \\fICOMMAND\\fR [\\fIoptions\\fR] "
      "[\\fIwords\\fR]\n.br\n.B korvex715car\\-cli\n\\fICOMMAND\\fR \\-\\-help\n";
  page += ".SH DESCRIPTION\n" +
          Roff(
              "Runs the window's commands from a terminal: the device operations against the programmer, "
              "loading and converting object files, the settings and project files, the production "
              "records. Options and words may stand in any order, as --opt VALUE or --opt=VALUE; -- ends "
              "the options. An option given twice, an unknown option or a missing value is a usage error. "
              "Everything that can be checked without the programmer is checked before the port is "
              "opened.") +
          "\n";
  page += ".SH GLOBAL OPTIONS\nThese stand before or after the command.\n";
  for (const OptionSpec& option : AllOptions())
    if (IsGlobalOption(option.name)) page += Option(option);
  page += ".SH COMMANDS\n";
  for (const CommandSpec& command : AllCommands()) {
    page += ".SS " + Roff(Synopsis(command)) + "\n" + Roff(command.summary) + ".\n.PP\n" +
            Roff(command.description) + "\n.PP\nExample:\n.RS\n.B korvex715car\\-cli " +
            Roff(command.example) + "\n.RE\n";
    bool first = true;
    for (const OptionSpec* option : OptionsOf(command)) {
      if (IsUniversalOption(option->name)) continue;
      if (first) page += ".PP\nOptions:\n";
      first = false;
      page += Option(*option);
    }
  }
  page += ".SH JSON OUTPUT\n" +
          Roff(
              "With --json every command writes JSON Lines on stdout: a version event first, log and "
              "progress events, exactly one result event last, usage errors included. The result event "
              "of a device operation carries its production record under the records' field names. "
              "Every event and field is described in cli-json.md of the documentation.") +
          "\n";
  page += ".SH EXIT STATUS\n" + Roff(kExitCodesText);
  page += ".SH ENVIRONMENT\n.TP\n.B KORVEX_PORTS\n" +
          Roff("Colon-separated paths of further ports to offer, such as a simulator's pty.") +
          "\n.TP\n.B KORVEX_STATION\n" +
          Roff("The station's name in the production records (default: the host name).") + "\n";
  page += ".SH SEE ALSO\n.BR korvex715car (1),\n.BR korvex715car\\-sim (1)\n";
  return page;
}

std::string SimulatorManualPage() {
  return Header("korvex715car-sim", "a simulated Korvex715Car programmer on a pseudo-terminal") +
         Synopsis(kSimUsage) + ".SH DESCRIPTION\n" + UsageText(kSimUsage) +
         ".SH SEE ALSO\n.BR korvex715car\\-cli (1),\n.BR korvex715car (1)\n";
}

std::string WindowManualPage() {
  return Header("korvex715car", "the Korvex715Car production flash programmer") + Synopsis(kWindowUsage) +
         ".SH DESCRIPTION\n" + UsageText(kWindowUsage) +
         ".SH SEE ALSO\n.BR korvex715car\\-cli (1),\n.BR korvex715car\\-sim (1)\n";
}

}  // namespace korvex::cli
