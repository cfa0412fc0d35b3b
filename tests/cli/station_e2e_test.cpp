// A programming station's set-up against the simulated programmer behind a modelled USB-serial
// bridge: the host's sysfs root is a scratch tree whose latency_timer and event_char are the
// files the simulator's bridge obeys, so what the host writes is what the bridge does.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <optional>

#include "platform/qt_serial_line.h"
#include "processes.h"

namespace korvex::e2e {
namespace {

const std::string kCli = Program("src/cli/korvex715car-cli");

enum class Attr { Writable, Refused };

// The simulator with a bridge, and the host's view of it: sys/bus/usb-serial/devices/<pty>.
class BridgedSim {
 public:
  BridgedSim(const TempDir& dir, Attr timer, Attr eventChar, const char* timerText = "16\n")
      : bridge_(dir.Path() / "bridge"), sys_(dir.Path() / "sys") {
    fs::create_directories(bridge_);
    Make("latency_timer", timer, timerText);
    Make("event_char", eventChar, "0\n");
    sim_.emplace(dir, std::vector<std::string>{"--latency-timer", (bridge_ / "latency_timer").string(),
                                               "--event-char", (bridge_ / "event_char").string()});
    if (!sim_->Ready()) return;
    fs::create_directories(sys_ / "bus/usb-serial/devices");
    fs::create_directory_symlink(bridge_,
                                 sys_ / "bus/usb-serial/devices" / fs::canonical(sim_->Link()).filename());
  }
  bool Ready() const { return sim_ && sim_->Ready(); }
  const std::string& Port() const { return sim_->Link(); }
  std::string SysRoot() const { return sys_.string(); }
  std::string Attribute(const char* name) const { return ReadFile(bridge_ / name); }

 private:
  void Make(const char* name, Attr kind, const char* content) const {
    // A directory in the attribute's place: nobody, root included, may write it.
    if (kind == Attr::Refused)
      fs::create_directory(bridge_ / name);
    else
      std::ofstream(bridge_ / name) << content;
  }
  fs::path bridge_, sys_;
  std::optional<SimProcess> sim_;
};

RunResult Connect(const TempDir& dir, const BridgedSim& sim) {
  return RunProgram({kCli, "connect"}, {"KORVEX_PORTS=" + sim.Port(), "KORVEX_SYSFS_ROOT=" + sim.SysRoot()},
                    dir);
}

TEST(StationLatency, TheHostSetsTheBridgeWhichTheSimulatorThenObeys) {
  TempDir dir;
  BridgedSim sim(dir, Attr::Writable, Attr::Writable);
  ASSERT_TRUE(sim.Ready());
  const RunResult r = Connect(dir, sim);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(sim.Attribute("latency_timer"), "1\n");
  EXPECT_EQ(sim.Attribute("event_char"), "383\n") << "0x17F: enabled, the frame end 0x7F";
  EXPECT_EQ(r.out.find("replies will be slower"), std::string::npos) << r.out;
}

TEST(StationLatency, RefusedSettingsAreLoggedAndTheProgrammerIsStillFound) {
  TempDir dir;
  BridgedSim sim(dir, Attr::Refused, Attr::Refused);
  ASSERT_TRUE(sim.Ready());
  const RunResult r = Connect(dir, sim);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  const std::string note = sim.Port() + ": replies will be slower";
  EXPECT_NE(r.out.find("> 查找设备............\n" + note), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("70-korvex715car.rules"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("找到设备：Korvex715Car!"), std::string::npos) << r.out;
}

struct DoctorRun {
  RunResult result;
  std::string Line(const std::string& check) const {
    const size_t at = result.out.find(check + ":");
    if (at == std::string::npos) return "";
    const size_t start = result.out.rfind('[', at);
    return result.out.substr(start, result.out.find('\n', at) - start);
  }
  std::string FixAfter(const std::string& check) const {
    const size_t at = result.out.find(check + ":");
    const size_t fix = result.out.find("fix: ", result.out.find('\n', at));
    return result.out.substr(fix, result.out.find('\n', fix) - fix);
  }
};

DoctorRun Doctor(const TempDir& dir, const BridgedSim& sim, const fs::path& udevRoot) {
  return {RunProgram(
      {kCli, "doctor", "--port", sim.Port()},
      {"KORVEX_PORTS=", "KORVEX_SYSFS_ROOT=" + sim.SysRoot(), "KORVEX_UDEV_ROOT=" + udevRoot.string()}, dir)};
}

TEST(StationDoctor, NamesEachCheckAndTheFixOfEachThatFails) {
  TempDir dir;
  BridgedSim sim(dir, Attr::Writable, Attr::Refused);
  ASSERT_TRUE(sim.Ready());
  const fs::path udev = dir.Path() / "udev";
  fs::create_directories(udev);

  const DoctorRun bad = Doctor(dir, sim, udev);
  EXPECT_EQ(bad.result.exitCode, 1) << bad.result.out << bad.result.err;
  EXPECT_EQ(bad.result.out.rfind(sim.Port() + "\n", 0), 0u) << bad.result.out;
  // By root, ownership, an ACL, the group or the mode: whichever this test runs with.
  EXPECT_EQ(bad.Line("access").rfind("[ok]  access: you may open it: ", 0), 0u) << bad.result.out;
  EXPECT_EQ(bad.Line("ModemManager").rfind("[ok]  ModemManager: udev keeps no record of it", 0), 0u)
      << bad.result.out;
  EXPECT_EQ(bad.Line("latency timer").rfind("[fix] latency timer: 16 ms: every reply waits", 0), 0u)
      << bad.result.out;
  EXPECT_NE(bad.FixAfter("latency timer").find("install the udev rule 70-korvex715car.rules"),
            std::string::npos)
      << bad.result.out;
  EXPECT_EQ(
      bad.Line("other processes").rfind("[ok]  other processes: it opens; also open in korvex715car-sim", 0),
      0u)
      << bad.result.out;
  EXPECT_EQ(bad.Line("udev rule"), "[fix] udev rule: 70-korvex715car.rules is not installed")
      << bad.result.out;
  EXPECT_NE(bad.FixAfter("udev rule").find("udevadm control --reload-rules"), std::string::npos);

  // The rule installed and the timer at 1 ms (as the rule leaves it): nothing to fix.
  fs::create_directories(udev / "usr/lib/udev/rules.d");
  fs::copy_file(std::string(KORVEX_SOURCE_DIR) + "/packaging/70-korvex715car.rules",
                udev / "usr/lib/udev/rules.d/70-korvex715car.rules");
  std::ofstream(dir.Path() / "bridge/latency_timer") << "1\n";
  const DoctorRun good = Doctor(dir, sim, udev);
  EXPECT_EQ(good.result.exitCode, 0) << good.result.out << good.result.err;
  EXPECT_EQ(good.Line("latency timer"), "[ok]  latency timer: 1 ms") << good.result.out;
  EXPECT_EQ(good.result.out.find("[fix]"), std::string::npos) << good.result.out;
}

TEST(StationDoctor, FindsTheBridgesPortsInSysfsAndSaysWhatIsMissing) {
  TempDir dir;
  // An FTDI port in sysfs whose device file is not there: unplugged since, or another machine's.
  const fs::path sys = dir.Path() / "sys";
  const std::string name = "ttyUSB97";
  fs::create_directories(sys / "bus/usb/drivers/ftdi_sio");
  fs::create_directories(sys / "class/tty" / name / "device");
  fs::create_directory_symlink(sys / "bus/usb/drivers/ftdi_sio", sys / "class/tty" / name / "device/driver");
  fs::create_directories(sys / "bus/usb-serial/devices" / name);
  std::ofstream(sys / "bus/usb-serial/devices" / name / "latency_timer") << "16\n";
  ASSERT_FALSE(fs::exists("/dev/" + name));

  const RunResult r = RunProgram(
      {kCli, "doctor"},
      {"KORVEX_PORTS=", "KORVEX_SYSFS_ROOT=" + sys.string(), "KORVEX_UDEV_ROOT=" + dir.Path().string()}, dir);
  const DoctorRun run{r};
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
  EXPECT_EQ(r.out.rfind("/dev/" + name + "\n", 0), 0u) << r.out;
  EXPECT_EQ(run.Line("access"), "[fix] access: there is no such device") << r.out;
  EXPECT_EQ(run.FixAfter("access"),
            "fix: plug the programmer in; 'korvex715car-cli ports' lists the ports found");
  EXPECT_EQ(run.Line("latency timer").rfind("[fix] latency timer: 16 ms: every reply waits", 0), 0u) << r.out;
}

TEST(StationDoctor, WithoutAnyProgrammerPortItStillChecksTheStation) {
  TempDir dir;
  const RunResult r = RunProgram({kCli, "doctor"},
                                 {"KORVEX_PORTS=", "KORVEX_SYSFS_ROOT=" + (dir.Path() / "sys").string(),
                                  "KORVEX_UDEV_ROOT=" + dir.Path().string()},
                                 dir);
  EXPECT_EQ(r.exitCode, 3) << r.out << r.err;
  EXPECT_NE(r.out.find("[fix] udev rule: 70-korvex715car.rules is not installed"), std::string::npos)
      << r.out;
  EXPECT_NE(r.err.find("no programmer port found"), std::string::npos) << r.err;
}

TEST(StationDoctor, NamesTheProcessThatHoldsThePort) {
  TempDir dir;
  BridgedSim sim(dir, Attr::Writable, Attr::Writable, "1\n");
  ASSERT_TRUE(sim.Ready());
  static int argc = 1;
  static char name[] = "station-e2e";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  QtSerialLine holder;
  ASSERT_TRUE(holder.Open(sim.Port())) << holder.OpenError();
  const DoctorRun held = Doctor(dir, sim, dir.Path());
  const std::string self = "(pid " + std::to_string(::getpid()) + ")";
  EXPECT_EQ(held.Line("other processes").rfind("[fix] other processes: held by ", 0), 0u) << held.result.out;
  EXPECT_NE(held.Line("other processes").find(self), std::string::npos) << held.result.out;
  EXPECT_EQ(held.FixAfter("other processes"), "fix: close that program, then connect again");
}

TEST(StationLogFile, FromAFolderThatTakesNoFileTheLogFileGoesToTheDataFolderAndTheLogSaysWhere) {
  TempDir dir;
  const StalledProgrammer programmer(dir);
  ASSERT_TRUE(programmer.sim.Ready());
  const fs::path data = dir.Path() / "data";
  const fs::path out = dir.Path() / "cli.out", err = dir.Path() / "cli.err";
  // No file can be made in /proc, root included.
  const pid_t cli =
      Spawn(programmer.ProgramCommand(kCli), Environment({"KORVEX_PORTS=", "XDG_DATA_HOME=" + data.string()}),
            out, err, "/proc");
  ASSERT_GT(cli, 0);
  const std::string said =
      "The start-up folder /proc takes no files: the log file goes to " + (data / "korvex715car").string();
  ASSERT_TRUE(programmer.FirstFrameReached() && WaitForText(out, said)) << ReadFile(out) << ReadFile(err);
  ::kill(cli, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(cli, &status, 0), cli);

  const std::vector<fs::path> logs = LogFiles(data / "korvex715car");
  ASSERT_EQ(logs.size(), 1u) << ReadFile(out);
  EXPECT_NE(ReadFile(logs[0]).find(said), std::string::npos) << "the file says it too";
}

}  // namespace
}  // namespace korvex::e2e
