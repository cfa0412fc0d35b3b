#include "cli/gang_output.h"

#include <algorithm>
#include <cstdio>

namespace korvex::cli {

namespace {

// Redrawing the lines of sixteen programmers at every 10 ms tick would flood the terminal.
constexpr qint64 kDrawIntervalMs = 100;

}  // namespace

GangOutput::GangOutput(std::vector<std::string> tags, bool progressLines)
    : tags_(std::move(tags)), lines_(tags_.size(), "waiting"), progressLines_(progressLines) {}

void GangOutput::LogLine(size_t slot, const std::string& line) {
  Erase();
  std::printf("%s %s\n", tags_[slot].c_str(), line.c_str());
  std::fflush(stdout);
}

void GangOutput::Message(size_t slot, const std::string& text) {
  Erase();
  std::fprintf(stderr, "%s %s\n", tags_[slot].c_str(), text.c_str());
  std::fflush(stderr);
}

void GangOutput::Progress(size_t slot, const OperationProgress& progress) {
  lines_[slot] = ProgressText(progress);
  if (drawn_ && lastDraw_.isValid() && lastDraw_.elapsed() < kDrawIntervalMs) return;
  Draw();
}

void GangOutput::Ended(size_t slot, const std::string& text) {
  lines_[slot] = text;
  Draw();
}

void GangOutput::Close() { Erase(); }

void GangOutput::Erase() {
  if (!drawn_) return;
  std::fprintf(stderr, "\033[%zuA\r\033[J", tags_.size());
  std::fflush(stderr);
  drawn_ = false;
}

void GangOutput::Draw() {
  if (!progressLines_) return;
  Erase();
  size_t width = 0;
  for (const std::string& tag : tags_) width = std::max(width, tag.size());
  for (size_t i = 0; i < tags_.size(); ++i)
    std::fprintf(stderr, "%-*s %s\033[K\n", static_cast<int>(width), tags_[i].c_str(), lines_[i].c_str());
  std::fflush(stderr);
  drawn_ = true;
  lastDraw_.start();
}

}  // namespace korvex::cli
