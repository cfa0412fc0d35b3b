// korvex715car-cli settings: the target parameters a set-up gathers into, without a programmer.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_command.h"
#include "cli/cli_options.h"
#include "cli/no_programmer.h"
#include "cli/settings_options.h"
#include "cli/target_params_text.h"
#include "device_link/frame_layout.h"
#include "platform/system_clock.h"
#include "platform/system_files.h"
#include "platform/system_random.h"
#include "workbench/workbench.h"

namespace korvex::cli {
namespace {

constexpr const char* kSettingsHelp =
    "usage: korvex715car-cli settings --chip NAME | --project FILE [settings]\n"
    "\n"
    "Chooses the chip, sets the settings page as the options say, gathers it as an operation\n"
    "would and prints the target parameters field by field, then the parameter block the frames\n"
    "carry, in normal and in extended frame mode. No programmer is needed. Messages the window\n"
    "would show (a serial number that is not a number, the prohibition warnings) go to stderr.\n"
    "Exit code 0, 1 when gathering reported a bad setting, 2 for a usage error.\n"
    "\n";

// Remembers whether gathering complained, on top of showing it.
class SettingsDialogs : public CliDialogs {
 public:
  bool complained = false;
  void ShowMessage(MessageKind kind, const std::string& text) override {
    if (kind != MessageKind::Warning) complained = true;
    CliDialogs::ShowMessage(kind, text);
  }
};

void PrintParameterBlock(Workbench& wb, bool extended) {
  wb.state.extendedFrameMode = extended ? 1 : 0;
  wb.link.WriteParameterBlock(kParameterBlockAt);
  const size_t length = extended ? 96 : 48;
  std::printf(
      "parameter block, %s frame mode (%zu bytes):\n%s", extended ? "extended" : "normal", length,
      HexLines(std::span<const uint8_t>(wb.link.FrameBuffer().data() + kParameterBlockAt, length)).c_str());
}

int RunSettings(const std::vector<std::string>& args) {
  const ParsedOptions options = ParseOptions(args, kSettingsOptionNames);
  if (options.help) {
    std::printf("%s%s", kSettingsHelp, SettingsOptionsHelp().c_str());
    return 0;
  }
  if (!options.error.empty()) {
    std::fprintf(stderr, "settings: %s (see --help)\n", options.error.c_str());
    return 2;
  }
  if (!options.values.count("--chip") && !options.values.count("--project")) {
    std::fprintf(stderr, "settings: --chip NAME or --project FILE is needed (see --help)\n");
    return 2;
  }

  NoLine line;
  NoPorts ports;
  SettingsDialogs dialogs;
  SystemClock clock;
  SystemRandom random;
  SystemFiles files;
  Workbench wb{Machine{line, ports, dialogs, clock, random, files}};
  wb.FormShow();
  const std::string error = ApplySettingsOptions(wb, dialogs, options.values);
  if (!error.empty()) {
    std::fprintf(stderr, "settings: %s\n", error.c_str());
    return 2;
  }
  wb.GatherSettingsForOperation();

  std::printf("chip: %s\ntarget parameters:\n%s", wb.controls.MCUNameEdit.text.c_str(),
              TargetParamsText(wb.params).c_str());
  PrintParameterBlock(wb, false);
  PrintParameterBlock(wb, true);
  return dialogs.complained ? 1 : 0;
}

}  // namespace

KORVEX_CLI_COMMAND("settings", "settings --chip NAME|--project FILE [settings]",
                   "print the target parameters and parameter block a set-up gathers", &RunSettings, true);

}  // namespace korvex::cli
