// korvex715car: the desktop window of the programmer.
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "common/version.h"
#include "gui/application.h"
#include "gui/main_window.h"
#include "gui/qt_dialogs.h"
#include "gui/window_records.h"
#include "platform/linux_port_scanner.h"
#include "platform/qt_serial_line.h"
#include "platform/quit_signals.h"
#include "platform/system_clock.h"
#include "platform/system_files.h"
#include "platform/system_random.h"
#include "workbench/workbench.h"

namespace {

constexpr const char* kHelp =
    "usage: korvex715car [--help] [--version] [--project-menu]\n"
    "\n"
    "The Korvex715Car Programmer window. At start it lists the programmer ports and connects\n"
    "the programmer on the last one in sort order.\n"
    "\n"
    "  --project-menu  show the project file entries, hidden in the standard layout: the menu\n"
    "                  entries \"加载工程文件(&P)\" and \"保存到工程文件(&J)\" and the tool button\n"
    "                  \"打开工程\"\n"
    "\n"
    "Ports: the USB serial ports of the programmer's FTDI bridge, plus the paths in\n"
    "KORVEX_PORTS (colon-separated), for instance a simulated programmer's pseudo-terminal.\n"
    "The user needs read and write access to the port: the udev rule 70-korvex715car.rules\n"
    "gives it to the user at the seat, or join the dialout group; 'korvex715car-cli doctor'\n"
    "checks the port.\n"
    "\n"
    "Records: each device operation leaves its production record in records.sqlite in the data\n"
    "folder ($XDG_DATA_HOME/korvex715car); \"Records\" in the menu bar lists them, exports them and\n"
    "sets the line's PostgreSQL server (KORVEX_RECORDS, when set, names it instead).\n"
    "\n"
    "Keys: F1 about, F2 save, F3 load, F4 download, F5 automatic run, F7 blank check,\n"
    "F8 erase, F9 program, F10 verify; a blank or Enter anywhere starts the automatic run.\n";

}  // namespace

int main(int argc, char** argv) {
  bool projectMenu = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--project-menu")) projectMenu = true;
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (!std::strcmp(argv[i], "--version")) {
      std::printf("korvex715car %s\n", korvex::kProgramVersionLong);
      return 0;
    }
  }
  QApplication app(argc, argv);
  korvex::gui::SetUpApplication(app);

  korvex::QtSerialLine line;
  korvex::LinuxPortScanner scanner;
  korvex::SystemClock clock;
  korvex::SystemRandom random;
  korvex::SystemFiles files;
  korvex::gui::QtDialogs dialogs;
  korvex::Workbench workbench(korvex::Machine{line, scanner, dialogs, clock, random, files});
  if (projectMenu) workbench.ShowProjectEntries();
  korvex::gui::MainWindow window(workbench, line);
  dialogs.SetMainWindow(&window);
  korvex::gui::WindowRecords records(workbench);
  records.Attach(window);
  // Ctrl-C in the terminal, or the system ending the session: the window closes as by its
  // close box, so the port is closed and the log file written.
  korvex::QuitSignals quit;
  QObject::connect(&quit, &korvex::QuitSignals::quitRequested, &window, &QWidget::close);
  window.show();
  return app.exec();
}
