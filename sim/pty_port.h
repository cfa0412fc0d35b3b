#pragma once
// The pseudo-terminal the simulated programmer serves on (POSIX).
#include <chrono>
#include <string>

namespace korvex {

class PtyPort {
 public:
  PtyPort() = default;
  PtyPort(const PtyPort&) = delete;
  PtyPort& operator=(const PtyPort&) = delete;
  ~PtyPort() { Close(); }

  // Opens the master and keeps a slave descriptor of our own in raw mode, so the master
  // never sees a hang-up while the host closes and reopens the port. Empty, else the error.
  std::string Open();
  void Close();  // the host sees the line lost

  int Master() const { return master_; }
  const std::string& SlavePath() const { return slavePath_; }

  // Readable when the host has opened or closed the port.
  int HostEvents() const { return watch_; }
  // Takes the pending events; true when the host closed the port. What it left unread is
  // then dropped, as a serial port forgets its input on close.
  bool TakeHostClosed();

  // Waits until the host has read everything written to it, for at most limit.
  void WaitUntilRead(std::chrono::milliseconds limit) const;

 private:
  int master_ = -1;
  int slave_ = -1;
  int watch_ = -1;
  std::string slavePath_;
};

}  // namespace korvex
