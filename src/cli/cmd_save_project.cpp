// korvex715car-cli save-project: a production set-up written to a project file, as the window's
// "保存到工程文件(&J)" writes it, without a programmer.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli/cli_command.h"
#include "cli/cli_options.h"
#include "cli/offline_bench.h"
#include "cli/settings_options.h"
#include "workbench/workbench.h"

namespace korvex::cli {
namespace {

constexpr const char* kSaveProjectHelp =
    "usage: korvex715car-cli save-project FILE [--file F] [settings]\n"
    "\n"
    "Sets up the window as the options say (a project to start from, the chip, the object file,\n"
    "the settings page) and writes it to the project file FILE, replacing it only once the whole\n"
    "project is written. Every station then runs the set-up with\n"
    "'korvex715car-cli --project FILE auto'. No programmer is needed.\n"
    "The information log goes to stdout, messages to stderr.\n"
    "Exit code 0 when written; 1 when the set-up has no chip or no object file, or FILE cannot be\n"
    "written; 2 for a usage error or a setting that cannot be applied.\n"
    "\n"
    "  --file F          object file for the main flash (.hex, .s19/.mot, .bin)\n";

std::string FullPath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(path, error);
  return error ? path : full.lexically_normal().string();
}

void PrintLog(const Workbench& wb) {
  for (const std::string& line : wb.log.Lines()) std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

int RunSaveProject(const std::vector<std::string>& words) {
  std::vector<std::string> args = words;
  std::string project;
  // FILE is the first word that is no option and no option's value.
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i].starts_with("-")) {
      if (args[i].find('=') == std::string::npos && args[i] != "--help" && args[i] != "-h") ++i;
      continue;
    }
    project = args[i];
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
  std::vector<std::string> withValue = {"--file"};
  withValue.insert(withValue.end(), kSettingsOptionNames.begin(), kSettingsOptionNames.end());
  const ParsedOptions options = ParseOptions(args, withValue);
  if (options.help) {
    std::printf("%s%s", kSaveProjectHelp, SettingsOptionsHelp().c_str());
    return 0;
  }
  if (!options.error.empty() || project.empty()) {
    const std::string why = options.error.empty() ? "the project file FILE is missing" : options.error;
    std::fprintf(stderr, "save-project: %s (see --help)\n", why.c_str());
    return 2;
  }

  OfflineBench bench;
  Workbench& wb = bench.wb;
  // Full paths, as the window's dialogs give them: the project is used from other directories.
  std::map<std::string, std::string> fileOptions;
  if (const auto object = options.values.find("--file"); object != options.values.end())
    fileOptions["--file"] = FullPath(object->second);
  std::map<std::string, std::string> settings = options.values;
  settings.erase("--file");
  std::string error = ApplySettingsOptions(wb, bench.dialogs, settings);
  if (error.empty()) error = LoadFileOptions(wb, bench.dialogs, bench.files, fileOptions);
  PrintLog(wb);
  if (!error.empty()) {
    std::fprintf(stderr, "save-project: %s\n", error.c_str());
    return 2;
  }
  return wb.SaveProjectFile(FullPath(project)) ? 0 : 1;
}

}  // namespace

KORVEX_CLI_COMMAND("save-project", "save-project FILE [--file F] [settings]",
                   "write the chip, settings and object file to a project file", &RunSaveProject, true);

}  // namespace korvex::cli
