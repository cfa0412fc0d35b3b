#pragma once
// The man pages of the three programs, in man(7) markup: the command line's from its option
// table (every command, its options and example, the exit codes), the simulator's from its
// usage text, the window's from its few options. The build writes them (korvex_docs).
#include <string>

namespace korvex::cli {

std::string CliManualPage();
std::string SimulatorManualPage();
std::string WindowManualPage();

}  // namespace korvex::cli
