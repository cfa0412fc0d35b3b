#pragma once
// One device operation from the command line: a workbench over the machine's serial line, set up
// as the options say, running one command of the window to its end. A session never waits in a
// loop of its own: it advances from its timer and its line on the event loop, so several of them
// can run side by side on one loop, each ending alone.
#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <map>
#include <string>

#include "cli/settings_options.h"
#include "common/atomic_file.h"
#include "platform/linux_port_scanner.h"
#include "platform/qt_serial_line.h"
#include "platform/system_clock.h"
#include "platform/system_files.h"
#include "platform/system_random.h"
#include "workbench/workbench.h"

namespace korvex::cli {

// The area a read command writes to its output file.
enum class ReadBack { None, MainFlash, DataFlash, E2 };

// The window's controls that run a command: it is offered while one of them can be clicked.
struct OfferedBy {
  Button Controls::*button = nullptr;
  MenuItem Controls::*entry = nullptr;
  MenuItem Controls::*menu = nullptr;  // the menu the entry sits in, when that can be hidden
  bool byKey = false;                  // a key starts it whatever the controls show
};

// One command of the window, as a session runs it.
struct OperationRequest {
  const char* name;
  void (Operations::*command)();
  OfferedBy offeredBy;
  ReadBack readBack = ReadBack::None;
  std::string out;  // a read command's output file
};

// How far the running operation is.
struct OperationProgress {
  int percent = 0;
  bool transfer = false;  // counts bytes: the fields below are set
  unsigned bytesDone = 0, bytesTotal = 0;
  double kibPerSecond = 0;
};

// What a running session reports.
class SessionListener {
 public:
  virtual ~SessionListener() = default;
  virtual void LogLine(const std::string& line) = 0;
  // The text of a message box or question, as a terminal shows it.
  virtual void Message(const std::string& text) = 0;
  virtual void Progress(const OperationProgress& progress) = 0;
  // The operation's progress is no longer shown.
  virtual void ProgressEnded() = 0;
};

// The port scan, narrowed to the port the operator named: only that port is test-opened.
class ChosenPortScanner : public PortScanner {
 public:
  ChosenPortScanner(LinuxPortScanner& scanner, std::string port)
      : scanner_(scanner), port_(std::move(port)) {}
  std::vector<std::string> ScanPorts() override { return scanner_.Scan({port_}).ports; }

 private:
  LinuxPortScanner& scanner_;
  std::string port_;
};

// Dialogs for an operation: the open-file dialog answers with the file the options name, and
// the texts of messages and questions go to the session's listener, when there is one.
class OperationDialogs : public CliDialogs {
 public:
  explicit OperationDialogs(SessionListener* listener = nullptr) : listener_(listener) {}
  std::string openPath;  // empty: the dialog is cancelled
  FileDialogResult OpenFile(const FileDialogRequest& request) override;
  void ShowMessage(MessageKind kind, const std::string& text) override;
  bool AskYesNo(const std::string& text) override;

 private:
  SessionListener* listener_;
};

// Loads the object files that "--file", "--data-flash" and "--e2" name, each through its menu
// entry as the operator does: empty, or what went wrong.
std::string LoadFileOptions(Workbench& workbench, OperationDialogs& dialogs, Files& files,
                            const std::map<std::string, std::string>& options);

// How a session ended.
struct SessionOutcome {
  int exitCode = -1;    // 0 success, 1 failure, 2 a setting that cannot be applied
  std::string why;      // a failure, for the operator
  std::string lastLog;  // a failed operation: the log line it ended with
  bool operationStarted = false;
  std::string device;     // the name the programmer answered with; empty when none did
  std::string chip;       // the chip set up; empty when none was
  qint64 durationMs = 0;  // from the start of the session to its end
};

class OperationSession {
 public:
  // options: the parsed command line.
  OperationSession(std::map<std::string, std::string> options, SessionListener& listener);

  // Connects, sets up and starts the operation; it then runs on the event loop. `ended` is
  // called once, when it ends (at once, from Start, when it cannot start).
  void Start(const OperationRequest& request, std::function<void()> ended);
  bool Ended() const { return phase_ == Phase::Ended; }
  const SessionOutcome& Outcome() const { return outcome_; }
  const Workbench& Bench() const { return wb_; }

 private:
  enum class Phase { Idle, WaitingForProgrammer, Running, Ended };

  std::string Prepare();
  void Tick();
  void StartCommand();
  void Finish();
  void End(int exitCode, std::string why);
  void ReportNewLog();
  void ReportProgress();
  AtomicFileResult WriteReadBack(ReadBack readBack, const std::string& out);
  std::string Option(const char* name) const;
  std::string NoPortText();
  bool Offered(const OfferedBy& offeredBy) const;

  std::map<std::string, std::string> options_;
  SessionListener& listener_;
  QtSerialLine line_;
  LinuxPortScanner linuxScanner_;
  ChosenPortScanner chosenScanner_;
  OperationDialogs dialogs_;
  SystemClock clock_;
  SystemRandom random_;
  SystemFiles files_;
  Workbench wb_;
  OperationRequest request_{};
  std::function<void()> ended_;
  Phase phase_ = Phase::Idle;
  SessionOutcome outcome_;
  QTimer timer1_;
  QElapsedTimer started_;  // since Start
  QElapsedTimer stage_;    // since the running stage began
  uint16_t lastCounter_ = 0;
  size_t reported_ = 0;  // log lines reported so far
  bool progressShown_ = false;
};

// A session's reports on a terminal: the log on stdout, the progress bar on stderr when that is
// a terminal, messages on stderr.
class ConsoleSessionOutput : public SessionListener {
 public:
  explicit ConsoleSessionOutput(bool progressBar) : progressBar_(progressBar) {}
  void LogLine(const std::string& line) override;
  void Message(const std::string& text) override;
  void Progress(const OperationProgress& progress) override;
  void ProgressEnded() override;

 private:
  bool progressBar_;
  bool shown_ = false;
};

// The bar of a progress report, as one line of text: "[####......] 42%  ... bytes  ... KiB/s".
std::string ProgressText(const OperationProgress& progress);

// Runs one operation of the window to its end on an event loop of its own; the exit code.
int RunOperation(const OperationRequest& request, const std::map<std::string, std::string>& options,
                 bool progressBar);

}  // namespace korvex::cli
