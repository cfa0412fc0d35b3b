// korvex715car-cli load: object files into the images as the window loads them, and the
// information log that the loads write (the checksum report among it).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "chips/catalogue.h"
#include "cli/cli_command.h"
#include "cli/cli_options.h"
#include "cli/no_programmer.h"
#include "cli/settings_options.h"
#include "platform/system_clock.h"
#include "platform/system_files.h"
#include "platform/system_random.h"
#include "workbench/workbench.h"

namespace korvex::cli {
namespace {

constexpr const char* kLoadHelp =
    "usage: korvex715car-cli load FILE --chip NAME [--data-flash FILE] [--e2 FILE]\n"
    "\n"
    "Chooses the chip and loads FILE into the main flash image as the window's \"加载\" does, then\n"
    "the data flash file and the E2 file when given, and prints the information log: the load\n"
    "lines, the checksum report, the data flash and E2 sums. The reader follows the extension:\n"
    "main flash .hex, .s19, .mot, .bin or none (binary); data flash and E2 files look at the\n"
    "first three letters after the dot (.hexa is HEX). No programmer is needed.\n"
    "\n"
    "  --chip NAME        the target chip, as the chip selection dialog confirms it (see 'chips')\n"
    "  --data-flash FILE  a data flash file (chips with a data flash)\n"
    "  --e2 FILE          an E2 data file (M16C/R32C chips with an E2 area)\n"
    "\n"
    "Exit code 0 when every file was read whole, 1 when a file was refused or damaged (the log\n"
    "names the fault and its line), 2 for a usage error.\n";

// The open dialog answers with the file the command line named.
class LoadDialogs : public CliDialogs {
 public:
  std::string nextFile;
  FileDialogResult OpenFile(const FileDialogRequest&) override { return {true, nextFile, 1}; }
};

std::string FullPath(const std::string& path) {
  std::error_code ignored;
  const std::filesystem::path full = std::filesystem::absolute(path, ignored);
  return full.empty() ? path : full.lexically_normal().string();
}

int UsageError(const std::string& text) {
  std::fprintf(stderr, "load: %s (see --help)\n", text.c_str());
  return 2;
}

int RunLoad(const std::vector<std::string>& args) {
  const ParsedOptions options = ParseOptions(args, {"--chip", "--data-flash", "--e2"}, 1);
  if (options.help) {
    std::fputs(kLoadHelp, stdout);
    return 0;
  }
  if (!options.error.empty()) return UsageError(options.error);
  if (options.words.empty()) return UsageError("FILE is needed");
  const auto chip = options.values.find("--chip");
  if (chip == options.values.end()) return UsageError("--chip NAME is needed");
  if (FindChip(chip->second).empty()) return UsageError("unknown chip '" + chip->second + "'");

  NoLine line;
  NoPorts ports;
  LoadDialogs dialogs;
  SystemClock clock;
  SystemRandom random;
  SystemFiles files;
  Workbench wb{Machine{line, ports, dialogs, clock, random, files}};
  wb.FormShow();
  dialogs.chipName = chip->second;
  Run(wb.controls.DevButton.onClick);
  // The menu entries as the chosen chip leaves them.
  if (options.values.count("--data-flash") && !wb.controls.LoadDataFlash.enabled)
    return UsageError("chip " + chip->second + " has no data flash");
  if (options.values.count("--e2") && !wb.controls.LoadE2Data1.visible)
    return UsageError("chip " + chip->second + " has no E2 area");

  bool failed = false;
  // Each file through the control the operator would click, the open dialog answering with it.
  const auto load = [&](const std::string& path, const Handler& onClick) {
    dialogs.nextFile = FullPath(path);
    Run(onClick);
    failed |= wb.images.lastLoadFailed;
  };
  load(options.words[0], wb.controls.SpdBtnOpen.onClick);
  if (const auto file = options.values.find("--data-flash"); file != options.values.end())
    load(file->second, wb.controls.LoadDataFlash.onClick);
  if (const auto file = options.values.find("--e2"); file != options.values.end())
    load(file->second, wb.controls.LoadE2Data1.onClick);

  for (const std::string& logLine : wb.log.Lines()) std::printf("%s\n", logLine.c_str());
  return failed ? 1 : 0;
}

}  // namespace

KORVEX_CLI_COMMAND("load", "load FILE --chip NAME [--data-flash FILE] [--e2 FILE]",
                   "load object files as the window does and print the log with the checksums", &RunLoad);

}  // namespace korvex::cli
