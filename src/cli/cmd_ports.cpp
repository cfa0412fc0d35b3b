// korvex715car-cli ports: the candidate programmer ports, as the window's port list shows them.
#include <QCoreApplication>
#include <cstdio>

#include "cli/cli_command.h"
#include "cli/cli_options.h"
#include "platform/linux_port_scanner.h"

namespace korvex::cli {
namespace {

constexpr const char* kPortsHelp =
    "usage: korvex715car-cli ports\n"
    "\n"
    "Lists the ports a programmer can be on, one a line, sorted: the USB serial ports of the\n"
    "FTDI bridge (vendor 0x0403, driver ftdi_sio) and the paths in KORVEX_PORTS (colon-\n"
    "separated), each of which opened. Ports left out are named on stderr with the reason.\n"
    "Exit code 0 when a port is listed, 1 when none, 2 for a usage error.\n";

int RunPorts(const std::vector<std::string>& args) {
  const ParsedOptions options = ParseOptions(args, {});
  if (options.help) {
    std::fputs(kPortsHelp, stdout);
    return 0;
  }
  if (!options.error.empty()) {
    std::fprintf(stderr, "ports: %s (see --help)\n", options.error.c_str());
    return 2;
  }
  int argc = 1;
  char name[] = "korvex715car-cli";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);  // the test-open's serial port needs an event dispatcher
  LinuxPortScanner scanner;
  const PortScan scan = scanner.Scan();
  for (const std::string& port : scan.ports) std::printf("%s\n", port.c_str());
  for (const SkippedPort& skipped : scan.skipped)
    std::fprintf(stderr, "left out %s\n", DescribeSkip(skipped).c_str());
  if (scan.ports.empty()) {
    std::fprintf(
        stderr,
        "ports: no programmer port found (no FTDI USB serial port that opens, none in KORVEX_PORTS)\n");
    return 1;
  }
  return 0;
}

}  // namespace

KORVEX_CLI_COMMAND("ports", "ports", "list the ports a programmer can be on", &RunPorts);

}  // namespace korvex::cli
