// korvex715car-cli save-project: a production set-up written to a project file, as the window's
// "保存到工程文件(&J)" writes it, without a programmer.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/full_path.h"
#include "cli/offline_bench.h"
#include "cli/reporter.h"
#include "cli/settings_options.h"
#include "platform/system_clock.h"
#include "platform/system_files.h"
#include "platform/system_random.h"
#include "workbench/workbench.h"

namespace korvex::cli {
int RunSaveProject(const Invocation& inv) {
  const std::string project = inv.positionals[0];
  OfflineBench bench;
  Workbench& wb = bench.wb;
  // Full paths, as the window's dialogs give them: the project is used from other directories.
  std::map<std::string, std::string> fileOptions;
  if (inv.Has("--file")) fileOptions["--file"] = FullPath(inv.Value("--file"));
  std::string error = ApplySettingsOptions(wb, bench.dialogs, inv.SettingsValues());
  if (error.empty()) error = LoadFileOptions(wb, bench.dialogs, bench.files, fileOptions);
  inv.reporter->Log(wb.log);
  JsonObject fields;
  fields.Add("project", FullPath(project));
  if (!error.empty()) return inv.reporter->Result("save-project", kExitUsage, error, fields);
  if (!wb.SaveProjectFile(FullPath(project)))
    return inv.reporter->Result("save-project", kExitFailed, "the project was not written (see the message)",
                                fields);
  return inv.reporter->Result("save-project", kExitOk, {}, fields);
}

}  // namespace korvex::cli
