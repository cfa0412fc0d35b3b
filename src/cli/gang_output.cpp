#include "cli/gang_output.h"

#include <algorithm>
#include <cstdio>

namespace korvex::cli {

namespace {

// Redrawing the lines of sixteen programmers at every 10 ms tick would flood the terminal, and
// a JSON reader wants ten events a second per programmer at most.
constexpr qint64 kProgressIntervalMs = 100;

std::string Tag(const GangSlot& slot, size_t position) {
  if (slot.name == std::to_string(position + 1)) return "[" + slot.port + "]";
  return "[" + slot.name + " " + slot.port + "]";
}

}  // namespace

GangOutput::GangOutput(Reporter& reporter, const std::vector<GangSlot>& panel, bool progressLines)
    : reporter_(reporter),
      lines_(panel.size(), "waiting"),
      lastEvent_(panel.size()),
      progressLines_(progressLines && !reporter.Quiet()) {
  for (size_t i = 0; i < panel.size(); ++i) {
    tags_.push_back(Tag(panel[i], i));
    fields_.push_back(JsonObject().Add("port", panel[i].port).Add("slot", panel[i].name));
  }
}

void GangOutput::LogLine(size_t slot, const std::string& line, LogSeverity severity) {
  Erase();
  if (reporter_.Json())
    reporter_.Log(line, severity, fields_[slot]);
  else
    reporter_.Log(tags_[slot] + " " + line, severity);
}

void GangOutput::Message(size_t slot, const std::string& text) {
  Erase();
  reporter_.Note(tags_[slot] + " " + text);
}

void GangOutput::Progress(size_t slot, const OperationProgress& progress) {
  lines_[slot] = ProgressText(progress);
  if (!lastEvent_[slot].isValid() || lastEvent_[slot].elapsed() >= kProgressIntervalMs) {
    lastEvent_[slot].start();
    reporter_.ProgressEvent(progress, fields_[slot]);
  }
  if (drawn_ && lastDraw_.elapsed() < kProgressIntervalMs) return;
  Draw();
}

void GangOutput::Ended(size_t slot, bool ok, const std::string& why) {
  lines_[slot] = ok ? "ok" : "FAILED: " + why;
  reporter_.Event("slot_ended", JsonObject(fields_[slot]).Add("ok", ok).Add("message", why).Text());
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
