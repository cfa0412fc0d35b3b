/*
 * Carries a signal from its handler to the event loop as one byte, the signal's number, through a
 * socket pair. The notifier on the reading end calls Drain, which emits quitRequested with that
 * number.
 */
#include "platform/quit_signals.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace korvex {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The handler may only write: the event loop reads the other end.
int wakeFds[2] = {-1, -1};

void OnSignal(int number) {
  const unsigned char byte = static_cast<unsigned char>(number);
  [[maybe_unused]] const ssize_t written = write(wakeFds[0], &byte, 1);
}

}  // namespace

const char* QuitSignalName(int number) {
  return number == SIGTERM ? "SIGTERM" : number == SIGHUP ? "SIGHUP" : "SIGINT";
}

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {
  // The pair and its notifier come before the handlers, so the first signal already has somewhere
  // to write.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, wakeFds) != 0) return;
  notifier_ = new QSocketNotifier(wakeFds[1], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { Drain(); });
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int number : kSignals) sigaction(number, &action, nullptr);
}

QuitSignals::~QuitSignals() {
  // Without a notifier the constructor stopped early and installed no handlers.
  if (!notifier_) return;
  // Default handling returns before the descriptors close, so that OnSignal can't write to a
  // closed one.
  for (int number : kSignals) signal(number, SIG_DFL);
  delete notifier_;
  close(wakeFds[0]);
  close(wakeFds[1]);
  wakeFds[0] = wakeFds[1] = -1;
}

void QuitSignals::Drain() {
  unsigned char byte = 0;
  if (read(wakeFds[1], &byte, 1) == 1) emit quitRequested(byte);
}

}  // namespace korvex
