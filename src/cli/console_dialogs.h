#pragma once
// Dialogs for a terminal: messages go to stderr, questions are answered no, file and modal
// dialogs are not available (a command takes such choices as options instead).
#include "common/interfaces.h"

namespace korvex::cli {

// A message box's text as the terminal shows it ("error: ...").
std::string MessageText(MessageKind kind, const std::string& text);
// A question as the terminal shows it, with its answer.
std::string AnsweredNoText(const std::string& question);

class ConsoleDialogs : public Dialogs {
 public:
  void ShowMessage(MessageKind kind, const std::string& text) override;
  bool AskYesNo(const std::string& text) override;
  FileDialogResult OpenFile(const FileDialogRequest&) override { return {}; }
  FileDialogResult SaveFile(const FileDialogRequest&) override { return {}; }
  bool ShowChipSelect(ChipSelectModel&) override { return false; }
  void ShowOptionOcdId(OptionOcdIdModel&) override {}
  void ShowAbout() override {}
  void Beep() override {}
  void SetClipboard(const std::string&) override {}
};

}  // namespace korvex::cli
