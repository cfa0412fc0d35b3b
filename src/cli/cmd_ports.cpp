// korvex715car-cli ports: the candidate programmer ports, as the window's port list shows them.
#include <QCoreApplication>

#include "cli/commands.h"
#include "cli/reporter.h"
#include "device_link/connect_reasons.h"
#include "platform/linux_port_scanner.h"

namespace korvex::cli {

int RunPorts(const Invocation& inv) {
  int argc = 1;
  char name[] = "korvex715car-cli";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);  // the test-open's serial port needs an event dispatcher
  LinuxPortScanner scanner;
  const PortScan scan = scanner.Scan();
  std::string text;
  for (const std::string& port : scan.ports) text += port + "\n";
  inv.reporter->Text(text);
  std::vector<JsonObject> skipped;
  for (const SkippedPort& s : scan.skipped) {
    inv.reporter->Note("left out " + DescribeSkip(s));
    skipped.push_back(JsonObject().Add("port", s.path).Add("reason", DescribeSkip(s)));
  }
  JsonObject fields;
  fields.Add("ports", scan.ports).Add("skipped", skipped);
  if (scan.ports.empty()) return inv.reporter->Result("ports", kExitNoProgrammer, NoPortReason({}), fields);
  return inv.reporter->Result("ports", kExitOk, {}, fields);
}

}  // namespace korvex::cli
