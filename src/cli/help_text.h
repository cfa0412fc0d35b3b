#pragma once
// --help of the program and of each command, from the option table.
#include <string>

#include "cli/option_table.h"

namespace korvex::cli {

// "load [options] FILE", "read [options] OUT", "chips [options] [NAME]".
std::string Synopsis(const CommandSpec& command);
// "--port, -p PORT"
std::string OptionLabel(const OptionSpec& option);

std::string ProgramHelp();
std::string CommandHelp(const CommandSpec& command);

}  // namespace korvex::cli
