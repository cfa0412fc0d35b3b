// korvex715car-cli connect: refresh the port list and connect the programmer, as the window
// does when it starts.
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "cli/commands.h"
#include "cli/console_dialogs.h"
#include "cli/frame_watch.h"
#include "cli/reporter.h"
#include "device_link/device_link.h"
#include "platform/linux_port_scanner.h"
#include "platform/qt_serial_line.h"
#include "platform/quit_signals.h"
#include "platform/system_clock.h"
#include "workbench/link_controls.h"
#include "workbench/link_fan_out.h"

namespace korvex::cli {
namespace {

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
  FrameWatch frames;
  LinkFanOut listeners{&events, &frames};
  DeviceLink link{params, state, listeners, line, scanner, dialogs, clock};

  Session(std::vector<std::string> extraPorts, const Invocation& inv)
      : scanner("/sys", std::move(extraPorts)),
        frames(*inv.reporter, inv.flags.contains("--verbose"), inv.Value("--trace")) {}

  void PrintLog(Reporter& reporter) const { reporter.Log(log); }

  // Why `port` is not in the list, from a fresh scan.
  std::string WhyLeftOut(const std::string& port) {
    for (const SkippedPort& skipped : scanner.Scan().skipped)
      if (skipped.path == port) return DescribeSkip(skipped);
    return port + ": not found";
  }
};

JsonObject Fields(Session& s) {
  JsonObject fields;
  fields.Add("port", s.link.PortName());
  if (s.state.deviceConnected)
    fields.Add("device", s.controls.InfoPanel.caption)
        .Add("frame_mode", s.state.extendedFrameMode ? "extended" : "standard");
  else
    fields.AddNull("device").AddNull("frame_mode");
  return fields;
}

int Fail(const Invocation& inv, Session& s, const std::string& why, int exitCode = kExitNoProgrammer) {
  s.PrintLog(*inv.reporter);
  if (const std::string unwritten = s.frames.WriteTrace(); !unwritten.empty())
    inv.reporter->Note("the trace was not written: " + unwritten);
  return inv.reporter->Result("connect", exitCode, why, Fields(s));
}

}  // namespace

int RunConnect(const Invocation& inv) {
  int argc = 1;
  char name[] = "korvex715car-cli";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);

  const std::string port = inv.Value("--port");
  if (const std::string fault = TraceFault(inv.Value("--trace")); !fault.empty())
    return UsageError(inv, fault);
  Session s(port.empty() ? std::vector<std::string>{} : std::vector<std::string>{port}, inv);
  s.events.SetUp(s.link);
  s.link.BtnFreshClick();
  ComboBox& ports = s.controls.ComboBoxCOM;
  if (!port.empty()) {
    const auto item = std::find(ports.items.begin(), ports.items.end(), port);
    if (item == ports.items.end()) return Fail(inv, s, s.WhyLeftOut(port));
    SetItemIndex(ports, static_cast<int>(item - ports.items.begin()));
  }

  s.link.BitBtnFindDevClick();
  // The window's ticks: the link waits a number of them for the probe's answer.
  QEventLoop wait;
  // SIGINT or SIGTERM while waiting: the port closes with the session, the log is printed.
  int quitSignal = 0;
  QuitSignals quitSignals;
  QObject::connect(&quitSignals, &QuitSignals::quitRequested, &wait, [&](int number) {
    quitSignal = number;
    wait.quit();
  });
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, &wait, [&] {
    s.link.Timer1Timer();
    if (!s.link.WaitingForProgrammer()) wait.quit();
  });
  if (s.link.WaitingForProgrammer()) {
    tick.start(kTimer1IntervalMs);
    wait.exec();
  }
  if (quitSignal)
    return Fail(inv, s,
                std::string("interrupted by ") + QuitSignalName(quitSignal) + ": no programmer was found",
                128 + quitSignal);
  if (!s.state.deviceConnected) return Fail(inv, s, s.link.ConnectFailure());
  s.PrintLog(*inv.reporter);
  inv.reporter->Text(std::string("frame mode: ") + (s.state.extendedFrameMode ? "extended" : "normal") +
                     "\n");
  if (const std::string unwritten = s.frames.WriteTrace(); !unwritten.empty())
    return inv.reporter->Result("connect", kExitFailed, "the trace was not written: " + unwritten, Fields(s));
  return inv.reporter->Result("connect", kExitOk, {}, Fields(s));
}

}  // namespace korvex::cli
