/*
 * Raises each quit signal in the test's own process and checks that it comes out as a Qt signal
 * inside a running event loop.
 */
#include "platform/quit_signals.h"

#include <signal.h>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace korvex {
namespace {

TEST(QuitSignals, EachSignalReachesTheEventLoop) {
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  QuitSignals quit;
  for (int number : {SIGINT, SIGTERM, SIGHUP}) {
    int received = 0;
    QEventLoop loop;
    QObject::connect(&quit, &QuitSignals::quitRequested, &loop, [&](int n) {
      received = n;
      loop.quit();
    });
    // Ends the loop if the signal gets lost; received then stays 0 and the check fails instead of
    // hanging.
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    raise(number);  // would end the test program without the handler
    loop.exec();
    EXPECT_EQ(received, number);
  }
}

}  // namespace
}  // namespace korvex
