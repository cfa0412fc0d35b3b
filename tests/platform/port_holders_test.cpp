#include "platform/port_holders.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "pty_peer.h"

extern char** environ;

namespace korvex {
namespace {

namespace fs = std::filesystem;

bool Holds(const PortHolders& holders, int pid, const std::string& name) {
  for (const PortHolder& h : holders.processes)
    if (h.pid == pid) return h.name == name;
  return false;
}

// Another program with the port open: `sleep` with the port as its standard input.
class HoldingChild {
 public:
  explicit HoldingChild(const std::string& port) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, port.c_str(), O_RDWR | O_NOCTTY, 0);
    char sleep[] = "sleep", seconds[] = "30";
    char* argv[] = {sleep, seconds, nullptr};
    if (posix_spawnp(&pid_, "sleep", &actions, nullptr, argv, environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~HoldingChild() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  int Pid() const { return pid_; }

 private:
  pid_t pid_ = 0;
};

TEST(PortHolders, FindsEveryProcessThatHasThePortOpenByAnyNameOfIt) {
  PtyPeer peer;
  ASSERT_TRUE(peer.Ok());
  EXPECT_TRUE(FindPortHolders(peer.SlavePath()).processes.empty()) << "a port nobody opened";

  HoldingChild child(peer.SlavePath());
  ASSERT_GT(child.Pid(), 0);
  const int own = ::open(peer.SlavePath().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(own, 0);
  // The kernel keeps 15 bytes of a command's name; this test's own name is longer and comes whole.
  const std::string ownName = fs::read_symlink("/proc/self/exe").filename().string();
  ASSERT_GT(ownName.size(), 15u);
  // The child has its standard input once it has started; wait for that.
  ASSERT_TRUE(PumpUntil([&] { return Holds(FindPortHolders(peer.SlavePath()), child.Pid(), "sleep"); }));

  // A stable link to the device, as the udev rule makes, names the same holders.
  const fs::path link = fs::temp_directory_path() / ("korvex-holders-" + std::to_string(::getpid()));
  fs::create_symlink(peer.SlavePath(), link);
  for (const std::string& name : {peer.SlavePath(), link.string()}) {
    const PortHolders holders = FindPortHolders(name);
    EXPECT_TRUE(Holds(holders, child.Pid(), "sleep")) << name;
    EXPECT_TRUE(Holds(holders, ::getpid(), ownName)) << name;
    EXPECT_EQ(holders.processes.size(), 2u) << name;
  }
  fs::remove(link);
  ::close(own);
  EXPECT_FALSE(Holds(FindPortHolders(peer.SlavePath()), ::getpid(), ownName)) << "closed again";
}

// A procfs stand-in: names, order, several descriptors of one process, and entries that are no
// processes.
TEST(PortHolders, ListsEachProcessOnceInPidOrderWithItsName) {
  const fs::path proc = fs::temp_directory_path() / ("korvex-proc-" + std::to_string(::getpid()));
  const std::string port = "/dev/ttyUSB3";
  auto process = [&](const char* pid, const char* name, std::vector<std::string> targets) {
    fs::create_directories(proc / pid / "fd");
    std::ofstream(proc / pid / "comm") << name << "\n";
    int fd = 0;
    for (const std::string& target : targets)
      fs::create_symlink(target, proc / pid / "fd" / std::to_string(fd++));
  };
  process("4242", "minicom", {"/dev/null", port, port});
  process("812", "ModemManager", {port});
  process("900", "bash", {"/dev/pts/1", "/dev/ttyUSB30"});
  process("self", "not-a-pid", {port});
  fs::create_directories(proc / "sys");

  const PortHolders holders = FindPortHolders(port, proc.string());
  ASSERT_EQ(holders.processes.size(), 2u);
  EXPECT_EQ(holders.processes[0].pid, 812);
  EXPECT_EQ(holders.processes[1].pid, 4242);
  EXPECT_EQ(HolderList(holders), "ModemManager (pid 812), minicom (pid 4242)");
  EXPECT_EQ(HolderList(FindPortHolders("/dev/ttyUSB9", proc.string())), "");
  fs::remove_all(proc);
}

}  // namespace
}  // namespace korvex
