/*
 * Runs the port scanner against a made-up sysfs tree in the temp folder and against live
 * pseudo-terminals. The fixture builds the tree, each test hands its root to the scanner, and
 * KORVEX_PORTS adds paths the tree does not have. Candidates are checked by name alone; a scan
 * then test-opens them and splits them into usable ports and skipped ones with a reason. The
 * operator's texts for those reasons are checked apart, without a scanner.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/linux_port_scanner.h"
#include "platform/qt_serial_line.h"
#include "pty_peer.h"

namespace korvex {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

class PortScannerTest : public ::testing::Test {
 protected:
  fs::path sys;

  void SetUp() override {
    QtApp();
    sys = fs::temp_directory_path() / ("korvex-sys-" + std::to_string(::getpid()));
    // ttyUSB1 and ttyUSB0 on the FTDI driver, ttyACM0 on another USB driver, ttyS0 without one.
    fs::create_directories(sys / "bus/usb-serial/drivers/ftdi_sio");
    fs::create_directories(sys / "bus/usb/drivers/cdc_acm");
    for (const char* tty : {"ttyUSB1", "ttyUSB0", "ttyACM0", "ttyS0"})
      fs::create_directories(sys / "class/tty" / tty / "device");
    fs::create_directory_symlink(sys / "bus/usb-serial/drivers/ftdi_sio",
                                 sys / "class/tty/ttyUSB1/device/driver");
    fs::create_directory_symlink(sys / "bus/usb-serial/drivers/ftdi_sio",
                                 sys / "class/tty/ttyUSB0/device/driver");
    fs::create_directory_symlink(sys / "bus/usb/drivers/cdc_acm", sys / "class/tty/ttyACM0/device/driver");
  }
  void TearDown() override {
    // Both the tree and the variable outlive a test unless removed here; a leftover KORVEX_PORTS
    // would add its paths to the next scan.
    fs::remove_all(sys);
    ::unsetenv("KORVEX_PORTS");
  }
};

TEST_F(PortScannerTest, CandidatesAreFtdiPortsAndNamedPathsSortedOnce) {
  ::setenv("KORVEX_PORTS", "/tmp/sim/ttyVCP1::/dev/ttyUSB0:/tmp/sim/ttyVCP0", 1);
  // ttyVCP1 is named by the variable and by the constructor, ttyUSB0 by the variable and by the
  // tree, yet each is expected once. The empty entry between the two colons yields no candidate.
  LinuxPortScanner scanner(sys.string(), {"/tmp/sim/ttyVCP1"});
  EXPECT_EQ(scanner.Candidates(),
            (Strings{"/dev/ttyUSB0", "/dev/ttyUSB1", "/tmp/sim/ttyVCP0", "/tmp/sim/ttyVCP1"}));
}

TEST_F(PortScannerTest, ListsOnlyPortsThatOpenAndSaysWhyOthersAreLeftOut) {
  PtyPeer free1, free2, held;
  ASSERT_TRUE(free1.Ok() && free2.Ok() && held.Ok());
  QtSerialLine other;  // another program's hold on the port
  ASSERT_TRUE(other.Open(held.SlavePath()));
  const std::string missing = "/nonexistent/ttyVCP7";
  ::setenv("KORVEX_PORTS",
           (free2.SlavePath() + ":" + held.SlavePath() + ":" + missing + ":" + free1.SlavePath()).c_str(), 1);

  LinuxPortScanner scanner(sys.string());
  const PortScan scan = scanner.Scan();
  Strings expected{free1.SlavePath(), free2.SlavePath()};
  // The kernel picks the pty numbers, so the order is known only at run time; it is an order of
  // strings, where /dev/pts/10 comes before /dev/pts/9.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(scan.ports, expected);
  EXPECT_EQ(scanner.ScanPorts(), expected);

  std::map<std::string, SkipReason> skipped;
  for (const SkippedPort& s : scan.skipped) skipped[s.path] = s.reason;
  EXPECT_EQ(skipped[held.SlavePath()], SkipReason::Busy);
  EXPECT_EQ(skipped[missing], SkipReason::NotFound);
  // /dev/ttyUSB0 and 1 of the fake tree are not on this machine either.
  EXPECT_EQ(skipped["/dev/ttyUSB0"], SkipReason::NotFound);
  // The scan's lines name the holder of the busy port: this process.
  const Strings leftOut = scanner.LeftOut();
  const std::string busy = held.SlavePath() + ": busy (held by ";
  const auto busyLine =
      std::find_if(leftOut.begin(), leftOut.end(), [&](const std::string& l) { return l.starts_with(busy); });
  ASSERT_NE(busyLine, leftOut.end());
  // Two closing parentheses: one ends the holder's pid, the other ends the "held by" group.
  EXPECT_NE(busyLine->find("(pid " + std::to_string(::getpid()) + "))"), std::string::npos) << *busyLine;

  QtSerialLine line;
  EXPECT_TRUE(line.Open(scan.ports.front())) << "the test-open leaves a listed port free";
}

// What the operator reads for a port left out, and what to do about it.
TEST(PortSkipText, NamesThePortTheReasonAndTheRemedy) {
  struct Case {
    SkipReason reason;
    const char* holders;
    const char* starts;
    const char* hint;
  };
  const Case cases[] = {
      {SkipReason::Busy, "", "/dev/ttyUSB0: busy", "another program"},
      {SkipReason::Busy, "minicom (pid 4242)", "/dev/ttyUSB0: busy", "(held by minicom (pid 4242))"},
      {SkipReason::PermissionDenied, "", "/dev/ttyUSB0: permission denied", "sudo usermod -aG dialout $USER"},
      {SkipReason::NotFound, "", "/dev/ttyUSB0: no such device", ""},
      {SkipReason::OpenFailed, "", "/dev/ttyUSB0: cannot be opened", "(Input/output error)"},
  };
  for (const Case& c : cases) {
    // Every row passes the same system error text, but only the OpenFailed row expects to find it
    // in the line.
    const std::string text = DescribeSkip({"/dev/ttyUSB0", c.reason, "Input/output error", c.holders});
    EXPECT_EQ(text.rfind(c.starts, 0), 0u) << text;
    EXPECT_NE(text.find(c.hint), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace korvex
