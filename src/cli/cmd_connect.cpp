// korvex715car-cli connect: refresh the port list and connect the programmer, as the window
// does when it starts.
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "cli/cli_command.h"
#include "cli/cli_options.h"
#include "cli/console_dialogs.h"
#include "device_link/device_link.h"
#include "platform/linux_port_scanner.h"
#include "platform/qt_serial_line.h"
#include "platform/system_clock.h"
#include "workbench/link_controls.h"

namespace korvex::cli {
namespace {

// The programmer answers the probe within milliseconds; two seconds covers a slow USB
// enumeration right after plugging in.
constexpr int kProbeReplyWaitMs = 2000;

constexpr const char* kConnectHelp =
    "usage: korvex715car-cli connect [--port P]\n"
    "\n"
    "Lists the programmer ports (see 'ports'), opens the last one in sort order, or P, sends\n"
    "the probe and waits up to 2 s for the programmer to answer. Prints the information log\n"
    "and the frame mode the programmer chose.\n"
    "  --port P   the port to use: a device path, or a name under /dev\n"
    "Exit code 0 when the programmer was found, 1 when not, 2 for a usage error.\n";

struct Session {
  TargetParams params;
  WorkbenchState state;
  Controls controls;
  InfoLog log;
  QtSerialLine line;
  LinuxPortScanner scanner;
  ConsoleDialogs dialogs;
  SystemClock clock;
  LinkControls events{controls, log};
  DeviceLink link{params, state, events, line, scanner, dialogs, clock};

  explicit Session(std::vector<std::string> extraPorts) : scanner("/sys", std::move(extraPorts)) {}

  void PrintLog() const {
    for (const std::string& line : log.Lines()) std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  }

  // Why `port` is not in the list, from a fresh scan.
  std::string WhyLeftOut(const std::string& port) {
    for (const SkippedPort& skipped : scanner.Scan().skipped)
      if (skipped.path == port) return DescribeSkip(skipped);
    return port + ": not found";
  }
};

int Fail(Session& s, const std::string& why) {
  s.PrintLog();
  std::fprintf(stderr, "connect: %s\n", why.c_str());
  return 1;
}

int RunConnect(const std::vector<std::string>& args) {
  const ParsedOptions options = ParseOptions(args, {"--port"});
  if (options.help) {
    std::fputs(kConnectHelp, stdout);
    return 0;
  }
  if (!options.error.empty()) {
    std::fprintf(stderr, "connect: %s (see --help)\n", options.error.c_str());
    return 2;
  }
  int argc = 1;
  char name[] = "korvex715car-cli";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);

  const auto port = options.values.find("--port");
  Session s(port == options.values.end() ? std::vector<std::string>{}
                                         : std::vector<std::string>{port->second});
  s.events.SetUp(s.link);
  s.link.BtnFreshClick();
  ComboBox& ports = s.controls.ComboBoxCOM;
  if (port != options.values.end()) {
    const auto item = std::find(ports.items.begin(), ports.items.end(), port->second);
    if (item == ports.items.end()) return Fail(s, s.WhyLeftOut(port->second));
    SetItemIndex(ports, static_cast<int>(item - ports.items.begin()));
  }
  if (ports.items.empty()) {
    std::string why = "no programmer port found (no FTDI USB serial port that opens, none in KORVEX_PORTS)";
    for (const SkippedPort& skipped : s.scanner.Scan().skipped)
      why += "\n  left out " + DescribeSkip(skipped);
    return Fail(s, why);
  }

  s.link.BitBtnFindDevClick();
  if (!s.line.IsOpen()) return Fail(s, "cannot open " + s.link.PortName() + ": " + s.line.LastError());
  QEventLoop wait;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &wait, [&] {
    if (s.state.deviceConnected || !s.line.IsOpen()) wait.quit();
  });
  poll.start(10);
  QTimer::singleShot(kProbeReplyWaitMs, &wait, &QEventLoop::quit);
  wait.exec();
  if (!s.state.deviceConnected) {
    if (!s.line.IsOpen()) return Fail(s, s.link.PortName() + " was lost while waiting for the programmer");
    return Fail(s, "no programmer answered on " + s.link.PortName() + " within 2 s");
  }
  s.PrintLog();
  std::printf("frame mode: %s\n", s.state.extendedFrameMode ? "extended" : "normal");
  return 0;
}

}  // namespace

KORVEX_CLI_COMMAND("connect", "connect [--port P]", "find the programmer and report its frame mode",
                   &RunConnect);

}  // namespace korvex::cli
