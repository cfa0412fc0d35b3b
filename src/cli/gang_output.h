#pragma once
// What the programmers of a gang report, through the command's reporter: as text, each log line
// and message tagged with its slot and port, and on a terminal one progress line per programmer
// kept below the log while they run; as JSON, every event carrying "port" and "slot".
#include <QElapsedTimer>

#include <string>
#include <vector>

#include "cli/gang_slot.h"
#include "cli/operation_session.h"
#include "cli/reporter.h"

namespace korvex::cli {

class GangOutput {
 public:
  // progressLines: draw the progress lines on stderr.
  GangOutput(Reporter& reporter, const std::vector<GangSlot>& panel, bool progressLines);

  void LogLine(size_t slot, const std::string& line, LogSeverity severity);
  void Message(size_t slot, const std::string& text);
  void Progress(size_t slot, const OperationProgress& progress);
  // The slot's run ended: its progress line shows how.
  void Ended(size_t slot, bool ok, const std::string& why);
  // Removes the progress lines, before the summary.
  void Close();

 private:
  void Erase();
  void Draw();

  Reporter& reporter_;
  std::vector<std::string> tags_;   // text: "[port]" or "[slot port]"
  std::vector<JsonObject> fields_;  // JSON: "port" and "slot"
  std::vector<std::string> lines_;  // the progress text of each slot
  std::vector<QElapsedTimer> lastEvent_;
  bool progressLines_;
  bool drawn_ = false;
  QElapsedTimer lastDraw_;
};

// One programmer's session reports to the gang's output under its slot.
class SlotListener : public SessionListener {
 public:
  SlotListener(GangOutput& output, size_t slot) : output_(output), slot_(slot) {}
  void LogLine(const std::string& line, LogSeverity severity) override {
    output_.LogLine(slot_, line, severity);
  }
  void Message(const std::string& text) override { output_.Message(slot_, text); }
  void Progress(const OperationProgress& progress) override { output_.Progress(slot_, progress); }
  void ProgressEnded() override {}

 private:
  GangOutput& output_;
  size_t slot_;
};

}  // namespace korvex::cli
