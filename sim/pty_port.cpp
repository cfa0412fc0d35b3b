#include "sim/pty_port.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace korvex {

std::string PtyPort::Open() {
  auto fail = [this](const std::string& what) {
    const std::string error = what + ": " + std::strerror(errno);
    Close();
    return error;
  };
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (master_ < 0) return fail("posix_openpt");
  if (grantpt(master_) != 0) return fail("grantpt");
  if (unlockpt(master_) != 0) return fail("unlockpt");
  const char* name = ptsname(master_);
  if (!name) return fail("ptsname");
  slavePath_ = name;

  slave_ = open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) return fail(slavePath_);
  termios settings{};
  if (tcgetattr(slave_, &settings) != 0) return fail("tcgetattr");
  cfmakeraw(&settings);  // no echo, no line editing: bytes pass unchanged both ways
  settings.c_cflag |= CSTOPB | CLOCAL | CREAD;
  cfsetspeed(&settings, B1000000);
  if (tcsetattr(slave_, TCSANOW, &settings) != 0) return fail("tcsetattr");

  // Our own descriptor is open before the watch, so only the host's closes are reported.
  watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch_ < 0) return fail("inotify_init1");
  if (inotify_add_watch(watch_, slavePath_.c_str(), IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) < 0)
    return fail("inotify_add_watch");
  return {};
}

void PtyPort::Close() {
  for (int* fd : {&watch_, &slave_, &master_}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

bool PtyPort::TakeHostClosed() {
  alignas(inotify_event) char events[4096];
  bool closed = false;
  while (read(watch_, events, sizeof events) > 0) closed = true;  // only close events are watched
  if (closed) tcflush(slave_, TCIFLUSH);
  return closed;
}

void PtyPort::WaitUntilRead(std::chrono::milliseconds limit) const {
  // Written bytes reach the slave's queue a moment after the write returns, so an empty
  // queue counts only once it has stayed empty for a poll step.
  constexpr auto kStep = std::chrono::milliseconds(5);
  int emptySteps = 0;
  for (auto waited = std::chrono::milliseconds(0); waited < limit && emptySteps < 2; waited += kStep) {
    int unread = 0;
    if (ioctl(slave_, FIONREAD, &unread) != 0) return;
    emptySteps = unread == 0 ? emptySteps + 1 : 0;
    std::this_thread::sleep_for(kStep);
  }
}

}  // namespace korvex
