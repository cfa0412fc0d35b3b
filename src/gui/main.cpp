// korvex715car: the desktop window of the programmer.
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "common/version.h"
#include "common/window_usage.h"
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

int main(int argc, char** argv) {
  bool projectMenu = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--project-menu")) projectMenu = true;
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      std::fputs(korvex::kWindowUsage, stdout);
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
