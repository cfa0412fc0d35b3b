#include "cli/console_dialogs.h"

#include <cstdio>

namespace korvex::cli {

namespace {

const char* Prefix(MessageKind kind) {
  switch (kind) {
    case MessageKind::Information:
      return "information: ";
    case MessageKind::Warning:
      return "warning: ";
    case MessageKind::Error:
      return "error: ";
    case MessageKind::Plain:
      break;
  }
  return "";
}

}  // namespace

std::string MessageText(MessageKind kind, const std::string& text) { return Prefix(kind) + text; }

std::string AnsweredNoText(const std::string& question) { return question + " [answered no]"; }

void ConsoleDialogs::ShowMessage(MessageKind kind, const std::string& text) {
  std::fprintf(stderr, "%s\n", MessageText(kind, text).c_str());
}

bool ConsoleDialogs::AskYesNo(const std::string& text) {
  std::fprintf(stderr, "%s\n", AnsweredNoText(text).c_str());
  return false;
}

}  // namespace korvex::cli
