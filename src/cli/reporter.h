#pragma once
// Where a command's output goes: as text for a person, or as JSON Lines events for a program
// (one object a line on stdout: a version event first, one result event last). Commands report
// here and never print to stdout themselves.
//
// Text: log lines and the command's own text on stdout, notes and the result line on stderr.
// --quiet keeps only the command's own text and the result line. JSON: every event on stdout,
// notes and the progress bar on stderr; --quiet keeps only the version and result events.
#include <chrono>
#include <cstdint>
#include <string>

#include "cli/json_object.h"
#include "cli/operation_progress.h"
#include "common/info_log.h"

namespace korvex::cli {

inline constexpr int kJsonSchemaVersion = 1;

enum class OutputMode { Text, Json };

class Reporter {
 public:
  Reporter(OutputMode mode, bool quiet, bool progressBar);
  Reporter(const Reporter&) = delete;
  Reporter& operator=(const Reporter&) = delete;

  OutputMode Mode() const { return mode_; }
  bool Json() const { return mode_ == OutputMode::Json; }
  bool Quiet() const { return quiet_; }

  // The first event of a JSON stream: the program and its schema.
  void Begin();
  // One line of the information log; in JSON its event carries the members of `tags` too (the
  // port and slot of a gang's programmer).
  void Log(const std::string& text, LogSeverity severity = LogSeverity::Plain, const JsonObject& tags = {});
  // Every line of a log, in order.
  void Log(const InfoLog& log);
  // The command's own output, in text mode only (the result event carries it in JSON).
  void Text(const std::string& text);
  // An event of the command's own in JSON mode: {"event":TYPE, and the members of `object`}
  // (`object` is one JSON object's text). Nothing in text mode.
  void Event(std::string_view type, const std::string& object);
  // Human text for stderr: messages, warnings, what a scan left out.
  void Note(const std::string& text);
  // Progress of a long operation: shown at most ten times a second (its end always).
  void Progress(const OperationProgress& progress);
  // One progress event in JSON mode, with the members of `tags`, however soon after another.
  void ProgressEvent(const OperationProgress& progress, const JsonObject& tags);
  void EndProgress();

  // The last event: `exitCode` 0 is success. `fields` carries what the command found; text mode
  // prints "COMMAND: MESSAGE" on stderr unless the command succeeded with nothing to say
  // ("COMMAND: ok" then, with --quiet).
  // Returns exitCode.
  int Result(const std::string& command, int exitCode, const std::string& message, JsonObject fields = {});
  bool Finished() const { return finished_; }

 private:
  void Print(const std::string& line);
  double Seconds() const;

  OutputMode mode_;
  bool quiet_;
  bool progressBar_;
  bool progressShown_ = false;
  bool finished_ = false;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point lastProgress_{};
};

}  // namespace korvex::cli
