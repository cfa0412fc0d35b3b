#pragma once
// The information log: lines are only ever appended, and only the operator's clear removes them.
// Each line keeps a severity, so a view can colour failures; the text itself stays plain, and
// so does the log file written from it.
#include <string>
#include <vector>

namespace korvex {

enum class LogSeverity { Plain, Warning, Failure };

class InfoLog {
 public:
  void Append(std::string line, LogSeverity severity = LogSeverity::Plain) {
    lines_.push_back(std::move(line));
    severities_.push_back(severity);
  }
  void Clear() {
    lines_.clear();
    severities_.clear();
    ++clears_;
  }
  const std::vector<std::string>& Lines() const { return lines_; }
  // The severity of each line, index for index with Lines().
  const std::vector<LogSeverity>& Severities() const { return severities_; }
  size_t Count() const { return lines_.size(); }
  // How often the log was cleared: a view that shows it knows when to start again.
  size_t ClearCount() const { return clears_; }
  // The whole text as the memo holds it: lines joined by CR LF.
  std::string Text() const {
    std::string text;
    for (size_t i = 0; i < lines_.size(); ++i) {
      if (i) text += "\r\n";
      text += lines_[i];
    }
    return text;
  }

 private:
  std::vector<std::string> lines_;
  std::vector<LogSeverity> severities_;
  size_t clears_ = 0;
};

}  // namespace korvex
