#pragma once
// The real window on the real serial line, against a korvex715car-sim process on a
// pseudo-terminal named through KORVEX_PORTS, with the real dialogs, clock and files. The
// process works in a scratch directory, so the log file lands there.
#include <gtest/gtest.h>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "../sim/sim_process.h"
#include "gui/main_window.h"
#include "gui/qt_dialogs.h"
#include "modal.h"
#include "platform/linux_port_scanner.h"
#include "platform/qt_serial_line.h"
#include "platform/system_clock.h"
#include "platform/system_files.h"
#include "platform/system_random.h"
#include "workbench/workbench.h"

namespace korvex::gui::testing {

struct SimWindow {
  simtest::SimProcess sim;
  QString previousDirectory = QDir::currentPath();
  bool portsNamed;
  QtSerialLine line;
  // No sysfs tree: only the simulator's port is a candidate.
  LinuxPortScanner scanner{sim.Directory() + "/no-sys"};
  SystemClock clock;
  SystemRandom random;
  SystemFiles files;
  QtDialogs dialogs;
  std::unique_ptr<Workbench> workbench;
  std::unique_ptr<MainWindow> window;

  explicit SimWindow(std::vector<std::string> simArgs = {})
      : sim(std::move(simArgs)), portsNamed(setenv("KORVEX_PORTS", sim.Port().c_str(), 1) == 0) {
    QDir::setCurrent(QString::fromStdString(sim.Directory()));
    workbench = std::make_unique<Workbench>(Machine{line, scanner, dialogs, clock, random, files});
    window = std::make_unique<MainWindow>(*workbench, line);
    dialogs.SetMainWindow(window.get());
  }
  ~SimWindow() {
    window.reset();
    workbench.reset();
    unsetenv("KORVEX_PORTS");
    QDir::setCurrent(previousDirectory);
  }

  // Shows the window, which looks for the programmer at once; true when it was found.
  bool ShowAndConnect() {
    window->show();
    return QTest::qWaitFor([&] { return workbench->state.deviceConnected == 1; }, 10000);
  }

  template <class W>
  W* Widget(const char* name) {
    return Child<W>(window.get(), name);
  }
  QString Log() { return Widget<QPlainTextEdit>("InfoMemo")->toPlainText(); }
};

// The chip the operator picks through the chip selection dialog.
inline void ChooseChip(SimWindow& w, int series, const char* chip) {
  OnNextModal([&](QWidget* d) {
    Child<QListWidget>(d, "ListBoxSeries")->setCurrentRow(series);
    auto* chips = Child<QListWidget>(d, "ListBoxChips");
    const auto found = chips->findItems(QString::fromUtf8(chip), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    chips->setCurrentItem(found[0]);
    QTest::mouseClick(Child<QPushButton>(d, "BitBtnOK"), Qt::LeftButton);
  });
  QTest::mouseClick(w.Widget<QPushButton>("DevButton"), Qt::LeftButton);
}

}  // namespace korvex::gui::testing
