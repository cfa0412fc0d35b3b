// korvex715car-cli: the workbench from a terminal.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_command.h"

using korvex::cli::Commands;

static void PrintHelp(FILE* out) {
  std::fprintf(out,
               "usage: korvex715car-cli COMMAND [options]\n"
               "       korvex715car-cli COMMAND --help\n\ncommands:\n");
  for (const auto& c : Commands()) std::fprintf(out, "  %-34s %s\n", c.synopsis.c_str(), c.summary.c_str());
}

int main(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  if (words.empty() || words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
    PrintHelp(words.empty() ? stderr : stdout);
    return words.empty() ? 2 : 0;
  }
  for (const auto& c : Commands()) {
    if (c.name == words[0]) return c.run(std::vector<std::string>(words.begin() + 1, words.end()));
  }
  std::fprintf(stderr, "korvex715car-cli: unknown command '%s' (see --help)\n", words[0].c_str());
  return 2;
}
