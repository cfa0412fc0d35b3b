#pragma once
// A korvex715car-sim child process on a pseudo-terminal, for the end-to-end tests.
#include <sys/types.h>

#include <string>
#include <vector>

namespace korvex::simtest {

// A fresh directory, removed with everything in it at the end.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

class SimProcess {
 public:
  // Starts the program with these arguments plus --link in a fresh directory, and waits for
  // the path it prints. Ok() tells whether it came up.
  explicit SimProcess(std::vector<std::string> args, bool addLink = true);
  ~SimProcess();
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  bool Ok() const { return !port_.empty(); }
  const std::string& Port() const { return port_; }             // what the program printed
  const std::string& Directory() const { return dir_.Path(); }  // scratch space, removed at the end

  // SIGTERM, then the exit status (-1 if it had to be killed).
  int Stop();
  // Waits for the program to end on its own; -1 if it does not within timeoutMs.
  int Wait(int timeoutMs);

 private:
  pid_t pid_ = -1;
  int status_ = -1;
  ScratchDir dir_;
  std::string port_;
};

// Where the program was built.
std::string SimProgram();

// Plain POSIX host side: open in raw mode, write, and read until a whole frame has come.
int OpenRaw(const std::string& path);
void WriteAll(int fd, const std::vector<uint8_t>& bytes);
// Bytes up to and including one whole encoded frame, or what came before timeoutMs passed.
std::vector<uint8_t> ReadFrame(int fd, int timeoutMs = 10000);

}  // namespace korvex::simtest
