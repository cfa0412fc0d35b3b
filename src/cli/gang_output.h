#pragma once
// What the programmers of a gang report, on one terminal: each log line and message tagged with
// its slot's port, and one progress line per programmer, kept below the log while they run.
#include <QElapsedTimer>

#include <string>
#include <vector>

#include "cli/operation_session.h"

namespace korvex::cli {

class GangOutput {
 public:
  // tags: one per programmer, in slot order; progressLines: draw the progress lines on stderr.
  GangOutput(std::vector<std::string> tags, bool progressLines);

  void LogLine(size_t slot, const std::string& line);
  void Message(size_t slot, const std::string& text);
  void Progress(size_t slot, const OperationProgress& progress);
  // The slot's progress line shows how it ended.
  void Ended(size_t slot, const std::string& text);
  // Removes the progress lines, before the summary.
  void Close();

 private:
  void Erase();
  void Draw();

  std::vector<std::string> tags_;
  std::vector<std::string> lines_;  // the progress text of each slot
  bool progressLines_;
  bool drawn_ = false;
  QElapsedTimer lastDraw_;
};

// One programmer's session reports to the gang's output under its slot.
class SlotListener : public SessionListener {
 public:
  SlotListener(GangOutput& output, size_t slot) : output_(output), slot_(slot) {}
  void LogLine(const std::string& line) override { output_.LogLine(slot_, line); }
  void Message(const std::string& text) override { output_.Message(slot_, text); }
  void Progress(const OperationProgress& progress) override { output_.Progress(slot_, progress); }
  void ProgressEnded() override {}

 private:
  GangOutput& output_;
  size_t slot_;
};

}  // namespace korvex::cli
