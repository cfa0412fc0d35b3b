#pragma once
// One device operation from the command line: a workbench over the machine's serial line, set up
// as the options say and checked whole before the port is opened (the scan test-opens ports, so
// it waits for the checks too), running one command of the window to its end. A session never
// waits in a
// loop of its own: it advances from its timer and its line on the event loop, so several of them
// can run side by side on one loop, each ending alone.
#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <map>
#include <string>

#include "cli/operation_progress.h"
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

// What a running session reports.
class SessionListener {
 public:
  virtual ~SessionListener() = default;
  virtual void LogLine(const std::string& line, LogSeverity severity) = 0;
  // The text of a message box or question, as a terminal shows it.
  virtual void Message(const std::string& text) = 0;
  virtual void Progress(const OperationProgress& progress) = 0;
  // The operation's progress is no longer shown.
  virtual void ProgressEnded() = 0;
};

// The port scan: nothing until the session's checks have passed, then the machine's ports, or
// only the one the operator named (only that port is test-opened).
class GatedPortScanner : public PortScanner {
 public:
  GatedPortScanner(LinuxPortScanner& scanner, std::string port) : scanner_(scanner), port_(std::move(port)) {}
  std::vector<std::string> ScanPorts() override;
  std::vector<std::string> LeftOut() const override {
    return open_ ? scanner_.LeftOut() : std::vector<std::string>{};
  }
  void Open() { open_ = true; }

 private:
  LinuxPortScanner& scanner_;
  std::string port_;  // empty: every port
  bool open_ = false;
};

// Dialogs for an operation: the open-file dialog answers with the file the options name, and
// the texts of messages and questions go to the session's listener, when there is one.
class OperationDialogs : public CliDialogs {
 public:
  explicit OperationDialogs(SessionListener* listener = nullptr) : listener_(listener) {}
  std::string openPath;  // empty: the dialog is cancelled
  // While holding, messages are kept here instead of shown.
  bool holding = false;
  std::vector<std::pair<MessageKind, std::string>> held;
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
  // 0 success; 1 the operation failed; 2 a check before the port failed; 3 no programmer found
  // or its port not opened; 128 + the signal that interrupted it.
  int exitCode = -1;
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
  // Where the operation's production record goes; none kept unless set before Start.
  void KeepRecords(RecordOptions options) { wb_.records.SetOptions(std::move(options)); }
  bool Ended() const { return phase_ == Phase::Ended; }
  // Stops the operation where it is: the log says it did not complete, the port is closed and
  // the log file written, as when the window closes. The session ends with 128 + signalNumber.
  void Interrupt(int signalNumber);
  const SessionOutcome& Outcome() const { return outcome_; }
  const Workbench& Bench() const { return wb_; }
  Workbench& Bench() { return wb_; }

 private:
  enum class Phase { Idle, WaitingForProgrammer, Running, Ended };

  std::string Prepare();
  std::string GatheringFault();
  std::string RecordsFault();
  void Connect();
  void Tick();
  void StartCommand();
  void Finish();
  void End(int exitCode, std::string why);
  void ReportNewLog();
  void ReportProgress();
  AtomicFileResult WriteReadBack(ReadBack readBack, const std::string& out);
  std::string Option(const char* name) const;
  bool Offered(const OfferedBy& offeredBy) const;

  std::map<std::string, std::string> options_;
  SessionListener& listener_;
  QtSerialLine line_;
  LinuxPortScanner linuxScanner_;
  GatedPortScanner gatedScanner_;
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

}  // namespace korvex::cli
