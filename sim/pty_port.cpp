#include "sim/pty_port.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace korvex {

std::string PtyPort::Open() {
  auto fail = [this](const char* what) {
    const std::string error = std::string(what) + ": " + std::strerror(errno);
    Close();
    return error;
  };
  master_ = posix_openpt(O_RDWR | O_NOCTTY);
  if (master_ < 0) return fail("posix_openpt");
  if (grantpt(master_) != 0) return fail("grantpt");
  if (unlockpt(master_) != 0) return fail("unlockpt");
  const char* name = ptsname(master_);
  if (!name) return fail("ptsname");
  slavePath_ = name;
  if (fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK) != 0) return fail("fcntl");
  if (fcntl(master_, F_SETFD, FD_CLOEXEC) != 0) return fail("fcntl");

  slave_ = open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) return fail(slavePath_.c_str());
  termios settings{};
  if (tcgetattr(slave_, &settings) != 0) return fail("tcgetattr");
  cfmakeraw(&settings);  // no echo, no line editing: bytes pass unchanged both ways
  settings.c_cflag |= CSTOPB | CLOCAL | CREAD;
  cfsetspeed(&settings, B1000000);
  if (tcsetattr(slave_, TCSANOW, &settings) != 0) return fail("tcsetattr");
  return {};
}

void PtyPort::Close() {
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
  slave_ = master_ = -1;
}

void PtyPort::DropUnreadReplies() {
  if (slave_ >= 0) tcflush(slave_, TCIFLUSH);
}

}  // namespace korvex
