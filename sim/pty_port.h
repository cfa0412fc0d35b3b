#pragma once
// The pseudo-terminal the simulated programmer serves on (POSIX).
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
  // Drops what the host has not read yet: the replies of an earlier session.
  void DropUnreadReplies();

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string slavePath_;
};

}  // namespace korvex
