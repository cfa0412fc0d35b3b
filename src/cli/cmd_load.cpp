// korvex715car-cli load: object files into the images as the window loads them, and the
// information log that the loads write (the checksum report among it).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "chips/catalogue.h"
#include "cli/commands.h"
#include "cli/full_path.h"
#include "cli/no_programmer.h"
#include "cli/reporter.h"
#include "cli/result_record.h"
#include "cli/settings_options.h"
#include "platform/system_clock.h"
#include "platform/system_files.h"
#include "platform/system_random.h"
#include "workbench/workbench.h"

namespace korvex::cli {
namespace {

// The open dialog answers with the file the command line named.
class LoadDialogs : public CliDialogs {
 public:
  std::string nextFile;
  FileDialogResult OpenFile(const FileDialogRequest&) override { return {true, nextFile, 1}; }
};

}  // namespace

int RunLoad(const Invocation& inv) {
  const std::string chip = inv.Value("--chip");
  if (chip.empty()) return UsageError(inv, "--chip NAME is needed");
  if (FindChip(chip).empty()) return UsageError(inv, "unknown chip '" + chip + "'");

  NoLine line;
  NoPorts ports;
  LoadDialogs dialogs;
  SystemClock clock;
  SystemRandom random;
  SystemFiles files;
  Workbench wb{Machine{line, ports, dialogs, clock, random, files}};
  wb.FormShow();
  dialogs.chipName = chip;
  Run(wb.controls.DevButton.onClick);
  // The menu entries as the chosen chip leaves them.
  if (inv.Has("--data-flash") && !wb.controls.LoadDataFlash.enabled)
    return UsageError(inv, "chip " + chip + " has no data flash");
  if (inv.Has("--e2") && !wb.controls.LoadE2Data1.visible)
    return UsageError(inv, "chip " + chip + " has no E2 area");

  bool failed = false;
  // Each file through the control the operator would click, the open dialog answering with it.
  const auto load = [&](const std::string& path, const Handler& onClick) {
    dialogs.nextFile = FullPath(path);
    Run(onClick);
    failed |= wb.images.lastLoadFailed;
  };
  load(inv.positionals[0], wb.controls.SpdBtnOpen.onClick);
  if (inv.Has("--data-flash")) load(inv.Value("--data-flash"), wb.controls.LoadDataFlash.onClick);
  if (inv.Has("--e2")) load(inv.Value("--e2"), wb.controls.LoadE2Data1.onClick);

  inv.reporter->Log(wb.log);
  const std::string refused = "a file was refused (the log says why)";
  JsonObject fields;
  fields.Add("chip", chip).Add(RecordFields(wb.records.LoadedImages(), "main_file", "e2_sum"));
  if (failed) return inv.reporter->Result("load", kExitFailed, refused, fields);
  return inv.reporter->Result("load", kExitOk, {}, fields);
}

}  // namespace korvex::cli
