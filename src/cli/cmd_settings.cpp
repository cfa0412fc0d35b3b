// korvex715car-cli settings: the target parameters a set-up gathers into, without a programmer.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/no_programmer.h"
#include "cli/reporter.h"
#include "cli/settings_options.h"
#include "cli/target_params_text.h"
#include "device_link/frame_layout.h"
#include "platform/system_clock.h"
#include "platform/system_files.h"
#include "platform/system_random.h"
#include "workbench/workbench.h"

namespace korvex::cli {
namespace {

// Remembers whether gathering complained, on top of showing it.
class SettingsDialogs : public CliDialogs {
 public:
  // Sticky for the whole run: once set it is not cleared, so a message raised while the options
  // are applied counts just as one raised while gathering.
  bool complained = false;
  void ShowMessage(MessageKind kind, const std::string& text) override {
    if (kind != MessageKind::Warning) complained = true;
    CliDialogs::ShowMessage(kind, text);
  }
};

// The view points into the link's own frame buffer, not at a copy, so it has to be used up before
// the next WriteParameterBlock. Setting the frame mode comes first because the mode belongs to the
// workbench state and not to the arguments of the write. The mode stays changed after the return.
std::span<const uint8_t> ParameterBlock(Workbench& wb, bool extended) {
  wb.state.extendedFrameMode = extended ? 1 : 0;
  wb.link.WriteParameterBlock(kParameterBlockAt);
  return std::span<const uint8_t>(wb.link.FrameBuffer().data() + kParameterBlockAt, extended ? 96 : 48);
}

std::string HexDigits(std::span<const uint8_t> bytes) {
  std::string text;
  // Two hex digits and the terminating zero that snprintf writes. The bytes 0x0A 0xFF come out as
  // "0AFF", with no separator.
  char pair[3];
  for (uint8_t b : bytes) {
    std::snprintf(pair, sizeof pair, "%02X", b);
    text += pair;
  }
  return text;
}

}  // namespace

int RunSettings(const Invocation& inv) {
  if (!inv.Has("--chip") && !inv.Has("--project"))
    return UsageError(inv, "--chip NAME or --project FILE is needed");

  // The devices are declared before the workbench, so they are destroyed after it.
  NoLine line;
  NoPorts ports;
  SettingsDialogs dialogs;
  SystemClock clock;
  SystemRandom random;
  SystemFiles files;
  Workbench wb{Machine{line, ports, dialogs, clock, random, files}};
  wb.FormShow();
  const std::string error = ApplySettingsOptions(wb, dialogs, inv.SettingsValues());
  if (!error.empty()) return inv.reporter->Result("settings", kExitUsage, error);
  // Gathering has to come after the options are applied and before wb.params is printed, which
  // would otherwise not show them.
  wb.GatherSettingsForOperation();

  std::string text =
      "chip: " + wb.controls.MCUNameEdit.text + "\ntarget parameters:\n" + TargetParamsText(wb.params);
  JsonObject fields;
  fields.Add("chip", wb.controls.MCUNameEdit.text);
  // Normal mode first with 48 bytes, then extended with 96. Each pass turns its block into text
  // before the next pass asks for another.
  for (const bool extended : {false, true}) {
    const std::span<const uint8_t> block = ParameterBlock(wb, extended);
    text += std::string("parameter block, ") + (extended ? "extended" : "normal") + " frame mode (" +
            std::to_string(block.size()) + " bytes):\n" + HexLines(block);
    fields.Add(extended ? "parameter_block_extended" : "parameter_block_normal", HexDigits(block));
  }
  inv.reporter->Text(text);
  // The text goes out before this check, so a set-up that does not gather still shows what was
  // gathered, and then ends with kExitFailed.
  if (dialogs.complained)
    return inv.reporter->Result("settings", kExitFailed, "a setting does not gather (see the message)",
                                fields);
  return inv.reporter->Result("settings", kExitOk, {}, fields);
}

}  // namespace korvex::cli
