// Everything the CLI can check without the programmer is checked before the port is opened: a
// wrong set-up ends with exit code 2 and its message, and the port is not touched at all.
#include <gtest/gtest.h>

#include <sys/inotify.h>

#include "processes.h"

namespace korvex::e2e {
namespace {

const std::string kCli = Program("src/cli/korvex715car-cli");
constexpr const char* kV850 = "uPD70F3746x";
constexpr const char* kM16C = "R5F64514xFD";

// Counts the opens of a port's device from now on.
class OpenWatch {
 public:
  explicit OpenWatch(const std::string& link) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    inotify_add_watch(fd_, fs::canonical(link).c_str(), IN_OPEN);
  }
  ~OpenWatch() { ::close(fd_); }
  int Opens() {
    alignas(inotify_event) char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd_, buffer, sizeof buffer)) > 0)
      for (char* at = buffer; at < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        opens_ += (event->mask & IN_OPEN) ? 1 : 0;
        at += sizeof(inotify_event) + event->len;
      }
    return opens_;
  }

 private:
  int fd_;
  int opens_ = 0;
};

TEST(ChecksBeforeThePort, AWrongSetUpEndsWithItsMessageAndThePortIsNeverOpened) {
  TempDir dir;
  const std::string trace = (dir.Path() / "trace").string();
  SimProcess sim(dir, {"--trace", trace});
  ASSERT_TRUE(sim.Ready());
  const std::string good = (dir.Path() / "app.hex").string();
  std::ofstream(good) << ":0400000001020304F2\n:00000001FF\n";
  const std::string damaged = (dir.Path() / "bad.hex").string();
  std::ofstream(damaged) << ":0400000001020304F3\n:00000001FF\n";
  const std::string missing = (dir.Path() / "none.hex").string();

  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {"unknown chip", {"auto", "-c", "uPD70F9999", "-f", good}, "--chip: unknown chip 'uPD70F9999'"},
      {"missing file", {"auto", "-c", kV850, "-f", missing}, "--file: " + missing + ": no such file"},
      {"damaged file",
       {"program", "-c", kV850, "-f", damaged},
       "--file: " + damaged + " could not be loaded"},
      {"missing data flash file", {"df-program", "-c", kM16C, "--data-flash", missing}, "no such file"},
      {"bad value",
       {"auto", "-c", kV850, "-f", good, "--vdd-time", "5"},
       "--vdd-time: 5 is outside 30..2000"},
      {"not offered setting",
       {"auto", "-c", kV850, "-f", good, "--start-block", "2"},
       "--start-block: not offered for this chip with these settings"},
      {"does not gather",
       {"auto", "-c", kV850, "-f", good, "--serial", "on", "--serial-address", "12G"},
       "the settings do not gather: 序列号或地址数据含非法字符！"},
      {"command not offered",
       {"e2-erase", "-c", kV850},
       "the window does not offer this command for uPD70F3746x"},
      {"download on M16C",
       {"download", "-c", kM16C},
       "the window does not offer this command for R5F64514xFD"},
      {"no data flash",
       {"df-program", "-c", "uPD70F3426x", "--data-flash", good},
       "the chip has no data flash"},
      {"usage", {"auto", "-c", kV850, "--bogus"}, "unknown option '--bogus'"},
  };
  OpenWatch watch(sim.Link());
  for (const auto& c : cases) {
    std::vector<std::string> args = {kCli};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"--port", sim.Link()});
    const RunResult r = RunProgram(args, {"KORVEX_PORTS=" + sim.Link()}, dir);
    EXPECT_EQ(r.exitCode, 2) << c.name << "\n" << r.out << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << "\n" << r.err;
    EXPECT_EQ(watch.Opens(), 0) << c.name << ": the port was opened";
  }
  EXPECT_EQ(ReadFile(trace), "") << "no byte reached the programmer";

  // The same set-up, put right, does open it: the watch sees opens.
  const RunResult r = RunProgram({kCli, "blank", "-c", kV850, "--port", sim.Link()}, {"KORVEX_PORTS="}, dir);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_GT(watch.Opens(), 0);
}

}  // namespace
}  // namespace korvex::e2e
