#pragma once
// One device operation from the command line: a workbench over the machine's serial line, set up
// as the options say, running one command of the window to its end.
#include <QElapsedTimer>

#include <map>
#include <string>

#include "cli/settings_options.h"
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

// The port scan, narrowed to the port the operator named.
class ChosenPortScanner : public PortScanner {
 public:
  ChosenPortScanner(LinuxPortScanner& scanner, std::string port)
      : scanner_(scanner), port_(std::move(port)) {}
  std::vector<std::string> ScanPorts() override;

 private:
  LinuxPortScanner& scanner_;
  std::string port_;
};

// Dialogs for an operation: the open-file dialog answers with the file the options name.
class OperationDialogs : public CliDialogs {
 public:
  std::string openPath;  // empty: the dialog is cancelled
  FileDialogResult OpenFile(const FileDialogRequest& request) override;
};

// Loads the object files that "--file", "--data-flash" and "--e2" name, each through its menu
// entry as the operator does: empty, or what went wrong.
std::string LoadFileOptions(Workbench& workbench, OperationDialogs& dialogs, Files& files,
                            const std::map<std::string, std::string>& options);

class OperationSession {
 public:
  // options: the parsed command line; progressBar: draw progress on stderr.
  OperationSession(std::map<std::string, std::string> options, bool progressBar);

  // Runs `command` to the end of its operation; for a read, writes the area to `out`.
  // The exit code: 0 success, 1 failure, 2 a setting that cannot be applied.
  int Run(const char* name, void (Operations::*command)(), const OfferedBy& offeredBy, ReadBack readBack,
          const std::string& out);

 private:
  std::string Prepare();
  void WaitForProgrammer();
  bool RunToEnd();
  void PrintNewLog();
  void DrawProgress();
  void ClearProgress();
  bool WriteReadBack(ReadBack readBack, const std::string& out);
  std::string Option(const char* name) const;
  std::string NoPortText();
  bool Offered(const OfferedBy& offeredBy) const;

  std::map<std::string, std::string> options_;
  bool progressBar_;
  QtSerialLine line_;
  LinuxPortScanner linuxScanner_;
  ChosenPortScanner chosenScanner_;
  OperationDialogs dialogs_;
  SystemClock clock_;
  SystemRandom random_;
  SystemFiles files_;
  Workbench wb_;
  size_t printed_ = 0;  // log lines written to stdout so far
  bool progressShown_ = false;
  QElapsedTimer stage_;  // since the running stage began
  uint16_t lastCounter_ = 0;
};

}  // namespace korvex::cli
