// korvex_docs DIR: writes the man pages of the three programs and the bash and zsh completions
// of korvex715car-cli into DIR, each from the tables the programs themselves use. The build runs
// it, so the pages and completions always match the programs built beside them.
#include <cstdio>
#include <string>

#include "cli/completion_scripts.h"
#include "cli/manual_pages.h"
#include "common/atomic_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: korvex_docs DIR\n", stderr);
    return 2;
  }
  const std::string dir = argv[1];
  const struct {
    const char* name;
    std::string text;
  } kFiles[] = {
      {"korvex715car-cli.1", korvex::cli::CliManualPage()},
      {"korvex715car-sim.1", korvex::cli::SimulatorManualPage()},
      {"korvex715car.1", korvex::cli::WindowManualPage()},
      {"korvex715car-cli.bash", korvex::cli::BashCompletion()},
      {"_korvex715car-cli", korvex::cli::ZshCompletion()},
  };
  for (const auto& file : kFiles) {
    const std::string path = dir + "/" + file.name;
    if (const korvex::AtomicFileResult written = korvex::WriteFileAtomically(path, file.text); !written) {
      std::fprintf(stderr, "korvex_docs: %s: %s\n", path.c_str(), written.Reason().c_str());
      return 1;
    }
  }
  return 0;
}
