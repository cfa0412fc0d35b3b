#pragma once
// The far end of a pseudo-terminal: what a programmer would be on a real port.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "fakes/qt_event_loop.h"

namespace korvex {

class PtyPeer {
 public:
  PtyPeer() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    slave_ = ::ptsname(master_);
    termios raw{};
    ::tcgetattr(master_, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(master_, TCSANOW, &raw);
  }
  ~PtyPeer() { Hangup(); }
  PtyPeer(const PtyPeer&) = delete;
  PtyPeer& operator=(const PtyPeer&) = delete;

  bool Ok() const { return master_ >= 0 && !slave_.empty(); }
  const std::string& SlavePath() const { return slave_; }

  // The line settings of the port, which both ends of a pseudo-terminal share.
  termios Settings() const {
    termios settings{};
    ::tcgetattr(master_, &settings);
    return settings;
  }
  void SetSettings(const termios& settings) const { ::tcsetattr(master_, TCSANOW, &settings); }

  void Send(const std::vector<uint8_t>& bytes) const {
    size_t at = 0;
    while (at < bytes.size()) {
      const ssize_t n = ::write(master_, bytes.data() + at, bytes.size() - at);
      if (n > 0) at += static_cast<size_t>(n);
    }
  }

  // Whatever has arrived from the host so far.
  std::vector<uint8_t> Received() {
    uint8_t chunk[4096];
    for (ssize_t n; (n = ::read(master_, chunk, sizeof chunk)) > 0;)
      received_.insert(received_.end(), chunk, chunk + n);
    return received_;
  }

  void Hangup() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }

 private:
  int master_ = -1;
  std::string slave_;
  std::vector<uint8_t> received_;
};

}  // namespace korvex
