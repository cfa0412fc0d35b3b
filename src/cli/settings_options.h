#pragma once
// The settings page from the command line: a chip and the programming settings as options,
// applied to a workbench's controls the way an operator sets them in the window, so that the
// gathering before a command sees exactly what the window would show.
//
// The option table offers them to the commands marked as taking the settings; such a command
// hands the parsed values to ApplySettingsOptions before it starts.
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "cli/console_dialogs.h"
#include "workbench/workbench.h"

namespace korvex::cli {

// Console dialogs whose chip selection highlights `chipName` in the catalogue and confirms it.
class CliDialogs : public ConsoleDialogs {
 public:
  std::string chipName;
  bool ShowChipSelect(ChipSelectModel& model) override;
};

struct SettingsOption {
  std::string_view name;
  std::string_view value;  // as the help shows it; "a|b" lists the words it takes
  std::string_view help;
  // Empty, or what is wrong with the value.
  std::string (*apply)(Controls& c, const std::string& value);
};

// In the order they are applied.
std::span<const SettingsOption> SettingsOptionList();

// Loads the project of "--project" (when given) as the window does, chooses the chip of
// "--chip" (when given) with the chip button, then sets the controls of the other options in a
// fixed order (each control after the ones its handlers change), through their click handling.
// A project that does not load whole (with its object file), a value that the control cannot
// take, or an option whose control the window does not offer for this chip and these settings,
// is an error: the text says which, and the controls are left as far as they got.
std::string ApplySettingsOptions(Workbench& workbench, CliDialogs& dialogs,
                                 const std::map<std::string, std::string>& values);

}  // namespace korvex::cli
