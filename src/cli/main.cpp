// korvex715car-cli: the workbench from a terminal.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_command.h"

using korvex::cli::Commands;

static void PrintHelp(FILE* out) {
  std::fprintf(out,
               "usage: korvex715car-cli [--project FILE] COMMAND [options]\n"
               "       korvex715car-cli COMMAND --help\n\n"
               "  --project FILE   load a project file before the command, as the window loads it\n"
               "                   (its chip, settings and object file); the command's own options\n"
               "                   then change what it set up\n\ncommands:\n");
  for (const auto& c : Commands()) std::fprintf(out, "  %-34s %s\n", c.synopsis.c_str(), c.summary.c_str());
}

int main(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  // Global options before the command go to it as its own options.
  std::vector<std::string> global;
  while (!words.empty() && (words[0] == "--project" || words[0].starts_with("--project="))) {
    if (words[0] != "--project") {
      global.push_back(words[0]);
      words.erase(words.begin());
    } else if (words.size() > 1) {
      global.push_back("--project=" + words[1]);
      words.erase(words.begin(), words.begin() + 2);
    } else {
      std::fprintf(stderr, "korvex715car-cli: option '--project' needs a value (see --help)\n");
      return 2;
    }
  }
  if (words.empty() || words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
    PrintHelp(words.empty() ? stderr : stdout);
    return words.empty() ? 2 : 0;
  }
  for (const auto& c : Commands()) {
    if (c.name != words[0]) continue;
    if (!global.empty() && !c.takesProject) {
      std::fprintf(stderr, "korvex715car-cli: '%s' takes no --project (see --help)\n", c.name.c_str());
      return 2;
    }
    // After the command's own words, which may begin with a file name.
    std::vector<std::string> args(words.begin() + 1, words.end());
    args.insert(args.end(), global.begin(), global.end());
    return c.run(args);
  }
  std::fprintf(stderr, "korvex715car-cli: unknown command '%s' (see --help)\n", words[0].c_str());
  return 2;
}
