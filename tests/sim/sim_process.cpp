/*
 * Runs the simulator as a child process and talks to the terminal it opens. The SimProcess
 * constructor spawns the program and takes its first output line as the port path; a test hands
 * that path to OpenRaw and then exchanges frames with WriteAll and ReadFrame. Wait and Stop share
 * pid_ and status_: once Wait has collected the child, pid_ is -1 and later calls return the
 * stored status without sending a signal.
 */
#include "sim_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "codec/codec.h"

extern char** environ;

namespace korvex::simtest {

std::string SimProgram() { return KORVEX_BINARY_DIR "/sim/korvex715car-sim"; }

ScratchDir::ScratchDir() {
  std::string name = std::filesystem::temp_directory_path() / "korvex-sim-XXXXXX";
  // mkdtemp fills in the X characters in place. On failure path_ stays empty, and the destructor
  // then removes nothing.
  if (mkdtemp(name.data())) path_ = name;
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

SimProcess::SimProcess(std::vector<std::string> args, bool addLink) {
  if (addLink) args.insert(args.begin(), {"--link", Directory() + "/port"});
  // Inserted last so that it ends up first: program, --link, the path, then the caller's
  // arguments.
  args.insert(args.begin(), SimProgram());

  int out[2];
  if (pipe(out) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> argv;
  // These pointers refer into the strings of args, which must stay unchanged until the spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end still open, a child that dies early would not give end of file
  // below.
  close(out[1]);
  if (spawned != 0) {
    pid_ = -1;
    close(out[0]);
    return;
  }
  std::string line;
  // The 5000 ms limit applies to each byte, not to the whole line.
  pollfd in{out[0], POLLIN, 0};
  char c = 0;
  while (poll(&in, 1, 5000) > 0 && read(out[0], &c, 1) == 1 && c != '\n') line += c;
  close(out[0]);
  // A path cut short by a timeout or an exit is dropped, so Ok() stays false.
  if (c == '\n') port_ = line;
}

SimProcess::~SimProcess() { Stop(); }

int SimProcess::Wait(int timeoutMs) {
  if (pid_ < 0) return status_;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  int status = 0;
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    // pid_ is kept on a timeout, so Stop can still end the child.
    if (std::chrono::steady_clock::now() > end) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  pid_ = -1;
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return status_;
}

int SimProcess::Stop() {
  if (pid_ < 0) return status_;
  kill(pid_, SIGTERM);
  Wait(5000);
  // Wait returns -1 both for a timeout and for a child killed by a signal; only pid_ tells whether
  // the child is gone.
  if (pid_ < 0) return status_;
  kill(pid_, SIGKILL);
  Wait(5000);
  return -1;
}

int OpenRaw(const std::string& path) {
  // Non-blocking, so that the poll calls in WriteAll and ReadFrame set the time limits.
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return fd;
  termios raw{};
  tcgetattr(fd, &raw);
  cfmakeraw(&raw);
  tcsetattr(fd, TCSANOW, &raw);
  return fd;
}

void WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t at = 0;
  while (at < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
    if (n > 0) {
      at += static_cast<size_t>(n);
    } else {
      pollfd out{fd, POLLOUT, 0};
      // Gives up without an error after a second with no room; the test then sees it as a missing
      // answer.
      if (poll(&out, 1, 1000) <= 0) return;
    }
  }
}

std::vector<uint8_t> ReadFrame(int fd, int timeoutMs) {
  std::vector<uint8_t> got;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!CheckOnePacketIsReceivedRT(got.data(), static_cast<uint16_t>(got.size()))) {
    // The time left is worked out anew each round, so a trickle of bytes cannot stretch the total
    // beyond timeoutMs.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    pollfd in{fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&in, 1, static_cast<int>(left.count())) <= 0) break;
    uint8_t chunk[4096];
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n <= 0) break;  // the line is gone
    got.insert(got.end(), chunk, chunk + n);
  }
  return got;
}

}  // namespace korvex::simtest
