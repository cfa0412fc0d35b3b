// korvex715car-cli doctor: for each programmer port, whether this user may open it and why,
// whether ModemManager keeps off it, the bridge's latency, whether another process holds it,
// and whether the udev rule is installed; each finding with its fix.
#include <unistd.h>

#include <QCoreApplication>
#include <QSerialPort>
#include <algorithm>

#include "cli/commands.h"
#include "cli/reporter.h"
#include "platform/line_settings.h"
#include "platform/linux_port_scanner.h"
#include "platform/port_access.h"
#include "platform/port_holders.h"
#include "platform/usb_serial_latency.h"

namespace korvex::cli {
namespace {

struct Check {
  std::string name;
  bool ok;
  std::string finding;
  std::string fix;  // empty when ok
};

// The fix of most findings: the rule, with what it does about this one.
std::string InstallRule(const std::string& what) {
  return std::string("install the udev rule ") + kUdevRuleName + ", which " + what +
         " (README, \"Finding the programmer\"), then plug the programmer in again";
}

std::string Octal(unsigned mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", mode);
  return text;
}

Check AccessCheck(const std::string& port) {
  const PortAccess access = CheckPortAccess(port);
  const std::string owner = "group " + access.group + ", mode " + Octal(access.mode);
  switch (access.right) {
    case AccessRight::NoDevice:
      return {"access", false, "there is no such device",
              "plug the programmer in; 'korvex715car-cli ports' lists the ports found"};
    case AccessRight::Root:
      return {"access", true, "you may open it: you are root", ""};
    case AccessRight::Owner:
      return {"access", true, "you may open it: the device is yours", ""};
    case AccessRight::Acl:
      return {"access", true,
              "you may open it: an ACL grants it to you (udev's uaccess, for the user at the seat)", ""};
    case AccessRight::Group:
      return {"access", true, "you may open it: by the group " + access.group + ", one of yours", ""};
    case AccessRight::Others:
      return {"access", true, "you may open it: everyone may (mode " + Octal(access.mode) + ")", ""};
    case AccessRight::None:
      break;
  }
  return {"access", false, "you may not open it (" + owner + ")",
          InstallRule("lets the user at the seat open it (uaccess)") +
              "; or join the group: sudo usermod -aG " + access.group + " $USER, then log in again"};
}

Check ModemManagerCheck(const std::string& port) {
  const auto properties = UdevProperties(port, UdevRoot());
  if (!properties)
    return {"ModemManager", true,
            "udev keeps no record of it (a pseudo-terminal, a machine without udev): ModemManager does not "
            "probe it",
            ""};
  if (std::find(properties->begin(), properties->end(), "ID_MM_DEVICE_IGNORE=1") != properties->end())
    return {"ModemManager", true, "told to leave this port alone (ID_MM_DEVICE_IGNORE)", ""};
  return {"ModemManager", false,
          "not told to leave this port alone: it may probe it and send AT commands into the programmer",
          InstallRule("tells ModemManager to ignore the programmer's ports")};
}

Check LatencyCheck(const std::string& port) {
  const auto folder = UsbSerialFolder(port, SysfsRoot());
  if (!folder) return {"latency timer", true, "not a USB-serial port: no bridge holds its replies", ""};
  const auto timer = ReadAttribute(*folder + "/latency_timer");
  const auto eventChar = ReadAttribute(*folder + "/event_char");
  std::string finding = timer ? std::to_string(*timer) + " ms" : std::string("unreadable");
  // The driver lets nobody read the event character back; a test tree may show it.
  if (eventChar)
    finding +=
        ", event character " + (eventChar == kFrameEndEventChar ? "0x17F" : std::to_string(*eventChar));
  if (timer == kLowLatencyTimerMs || eventChar == kFrameEndEventChar)
    return {"latency timer", true, finding, ""};
  return {"latency timer", false,
          finding + ": every reply waits for the bridge's timer, replies will be slower",
          InstallRule("sets the timer to 1 ms and the event character to 0x17F")};
}

Check HoldersCheck(const std::string& port) {
  const PortHolders found = FindPortHolders(port);
  PortHolders others = found;
  std::erase_if(others.processes, [](const PortHolder& h) { return h.pid == ::getpid(); });
  const std::string names = HolderList(others);
  QSerialPort probe;
  const bool opens = OpenProgrammerPort(probe, QString::fromStdString(port));
  const bool busy =
      !opens && probe.error() == QSerialPort::PermissionError && ::access(port.c_str(), R_OK | W_OK) == 0;
  if (opens) probe.close();
  if (opens && names.empty()) return {"other processes", true, "no other process holds it", ""};
  if (opens) return {"other processes", true, "it opens; also open in " + names, ""};
  // It does not open for another reason: the access check says why.
  if (!busy) return {"other processes", true, names.empty() ? "none seen" : "open in " + names, ""};
  if (!names.empty())
    return {"other processes", false, "held by " + names, "close that program, then connect again"};
  return {"other processes", false,
          "held by a process this user cannot see (" + std::to_string(found.unseenProcesses) +
              " processes of other users)",
          "'sudo korvex715car-cli doctor' names it"};
}

Check RuleCheck() {
  const std::string installed = InstalledUdevRule(kUdevRuleName, UdevRoot());
  if (!installed.empty()) return {"udev rule", true, "installed: " + installed, ""};
  return {"udev rule", false, std::string(kUdevRuleName) + " is not installed",
          std::string("install the korvex715car package, which puts it in /usr/lib/udev/rules.d; or from the "
                      "source tree: sudo cp packaging/") +
              kUdevRuleName +
              " /etc/udev/rules.d/ && sudo udevadm control --reload-rules && sudo udevadm trigger"};
}

std::string Lines(const std::vector<Check>& checks, const std::string& indent) {
  std::string text;
  for (const Check& c : checks) {
    text += indent + (c.ok ? "[ok]  " : "[fix] ") + c.name + ": " + c.finding + "\n";
    if (!c.ok) text += indent + "      fix: " + c.fix + "\n";
  }
  return text;
}

std::vector<JsonObject> Json(const std::vector<Check>& checks) {
  std::vector<JsonObject> objects;
  for (const Check& c : checks) {
    JsonObject o;
    o.Add("check", c.name).Add("ok", c.ok).Add("finding", c.finding);
    if (c.ok)
      o.AddNull("fix");
    else
      o.Add("fix", c.fix);
    objects.push_back(o);
  }
  return objects;
}

}  // namespace

int RunDoctor(const Invocation& inv) {
  int argc = 1;
  char name[] = "korvex715car-cli";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);  // the test-open's serial port needs an event dispatcher

  const std::string port = inv.Value("--port");
  LinuxPortScanner scanner(SysfsRoot(),
                           port.empty() ? std::vector<std::string>{} : std::vector<std::string>{port});
  const std::vector<std::string> ports = scanner.Candidates();

  std::string text;
  bool allOk = true;
  std::vector<JsonObject> portFields;
  for (const std::string& p : ports) {
    const std::vector<Check> checks = {AccessCheck(p), ModemManagerCheck(p), LatencyCheck(p),
                                       HoldersCheck(p)};
    allOk = allOk && std::all_of(checks.begin(), checks.end(), [](const Check& c) { return c.ok; });
    text += p + "\n" + Lines(checks, "  ");
    portFields.push_back(JsonObject().Add("port", p).Add("checks", Json(checks)));
  }
  const std::vector<Check> station = {RuleCheck()};
  allOk = allOk && station.front().ok;
  text += "this station\n" + Lines(station, "  ");
  inv.reporter->Text(text);

  JsonObject fields;
  fields.Add("ports", portFields).Add("station", Json(station));
  if (ports.empty())
    return inv.reporter->Result(
        "doctor", kExitNoProgrammer,
        "no programmer port found (no FTDI USB serial port, none in KORVEX_PORTS or --port)", fields);
  return inv.reporter->Result(
      "doctor", allOk ? kExitOk : kExitFailed,
      allOk ? std::string() : std::string("something to fix: each such finding names its fix"), fields);
}

}  // namespace korvex::cli
