#pragma once
// The Qt application the tests of real serial lines run their event loop on, and a pump that
// runs it until a condition holds.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

namespace korvex {

// QSerialPort needs the application's event dispatcher before it opens.
inline QCoreApplication& QtApp() {
  static int argc = 1;
  static char name[] = "korvex-test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

// Runs the event loop until `done` holds or `timeoutMs` have passed: generous, since a loaded
// build machine is slow and a pass is quick anyway.
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
  QtApp();
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

}  // namespace korvex
