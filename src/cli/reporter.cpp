#include "cli/reporter.h"

#include <algorithm>
#include <cstdio>

#include "common/utc_time.h"
#include "common/version.h"

namespace korvex::cli {

namespace {

constexpr auto kProgressInterval = std::chrono::milliseconds(100);

const char* SeverityName(LogSeverity severity) {
  switch (severity) {
    case LogSeverity::Warning:
      return "warning";
    case LogSeverity::Failure:
      return "failure";
    case LogSeverity::Plain:
      break;
  }
  return "plain";
}

// The members of `object` behind those of `head`, both objects' texts.
std::string Joined(const std::string& head, const std::string& object) {
  if (object.size() <= 2) return head;
  return head.substr(0, head.size() - 1) + "," + object.substr(1);
}

}  // namespace

Reporter::Reporter(OutputMode mode, bool quiet, bool progressBar)
    : mode_(mode), quiet_(quiet), progressBar_(progressBar) {}

double Reporter::Seconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void Reporter::Print(const std::string& line) {
  EndProgress();
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

void Reporter::Event(std::string_view type, const std::string& object) {
  if (!Json() || quiet_) return;
  Print(Joined(JsonObject().Add("event", type).Text(), object));
}

void Reporter::Begin() {
  if (!Json()) return;
  Print(JsonObject()
            .Add("event", "version")
            .Add("schema", kJsonSchemaVersion)
            .Add("program", "korvex715car-cli")
            .Add("version", kProgramVersion)
            .Add("version_long", kProgramVersionLong)
            .Text());
}

void Reporter::Log(const InfoLog& log) {
  for (size_t i = 0; i < log.Count(); ++i) Log(log.Lines()[i], log.Severities()[i]);
}

void Reporter::Log(const std::string& text, LogSeverity severity, const JsonObject& tags) {
  if (quiet_) return;
  if (Json())
    return Print(Joined(
        Joined(JsonObject().Add("event", "log").Text(), tags.Text()),
        JsonObject().Add("time", UtcNow()).Add("severity", SeverityName(severity)).Add("text", text).Text()));
  EndProgress();
  std::printf("%s\n", text.c_str());
  std::fflush(stdout);
}

void Reporter::Text(const std::string& text) {
  if (Json()) return;
  EndProgress();
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
}

void Reporter::Note(const std::string& text) {
  if (quiet_) return;
  EndProgress();
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
}

void Reporter::Progress(const OperationProgress& progress) {
  const auto now = std::chrono::steady_clock::now();
  if (progress.percent < 100 && now - lastProgress_ < kProgressInterval) return;
  lastProgress_ = now;
  ProgressEvent(progress, {});
  if (!progressBar_ || quiet_) return;
  std::fprintf(stderr, "\r%s\033[K", ProgressText(progress).c_str());
  std::fflush(stderr);
  progressShown_ = true;
}

void Reporter::ProgressEvent(const OperationProgress& progress, const JsonObject& tags) {
  if (!Json() || quiet_) return;
  // A transfer counts bytes, anything else percent.
  JsonObject counts;
  counts.Add("done", progress.transfer ? int64_t{progress.bytesDone} : int64_t{progress.percent})
      .Add("total", progress.transfer ? int64_t{progress.bytesTotal} : int64_t{100})
      .Add("bytes_per_second", progress.transfer ? progress.kibPerSecond * 1024 : 0.0);
  Print(Joined(Joined(JsonObject().Add("event", "progress").Text(), tags.Text()), counts.Text()));
}

void Reporter::EndProgress() {
  if (!progressShown_) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  progressShown_ = false;
}

int Reporter::Result(const std::string& command, int exitCode, const std::string& message,
                     JsonObject fields) {
  if (finished_) return exitCode;
  finished_ = true;
  if (!Json()) {
    EndProgress();
    // Quiet leaves this line alone to say how it ended, success included.
    if (!message.empty() || quiet_)
      std::fprintf(stderr, "%s: %s\n", command.c_str(), message.empty() ? "ok" : message.c_str());
    std::fflush(stderr);
    return exitCode;
  }
  JsonObject event;
  event.Add("event", "result")
      .Add("ok", exitCode == 0)
      .Add("command", command)
      .Add("message", message)
      .Add("exit_code", exitCode);
  // A command's record measures the operation itself.
  if (!fields.Contains("duration_ms")) event.Add("duration_ms", static_cast<int64_t>(Seconds() * 1000));
  // The command's own fields after the fixed ones.
  Print(Joined(event.Text(), fields.Text()));
  return exitCode;
}

}  // namespace korvex::cli
