#pragma once
// The information log: lines are only ever appended, and only the operator's clear removes them.
#include <string>
#include <vector>

namespace korvex {

class InfoLog {
 public:
  void Append(std::string line) { lines_.push_back(std::move(line)); }
  void Clear() {
    lines_.clear();
    ++clears_;
  }
  const std::vector<std::string>& Lines() const { return lines_; }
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
  size_t clears_ = 0;
};

}  // namespace korvex
