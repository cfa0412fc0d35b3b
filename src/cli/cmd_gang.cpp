// korvex715car-cli gang: the same device operation on every programmer of a panel at once.
#include <unistd.h>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "cli/cli_command.h"
#include "cli/cli_options.h"
#include "cli/gang_runner.h"
#include "cli/offline_bench.h"
#include "cli/operation_commands.h"
#include "gang/serial_plan.h"
#include "platform/serial_by_path.h"

namespace korvex::cli {
namespace {

constexpr const char* kGangHelp =
    "usage: korvex715car-cli gang --port P1 --port P2 ... COMMAND [options]\n"
    "       korvex715car-cli gang --slot NAME=PORT ... COMMAND [options]\n"
    "       korvex715car-cli gang --all | --by-path COMMAND [options]\n"
    "\n"
    "Runs the same device operation (blank, erase, program, verify, auto, checksum, info,\n"
    "download, ...) with the same chip, files and settings on several programmers at once, one\n"
    "workbench each on one event loop. Each log line carries its port; on a terminal stderr shows\n"
    "one progress line per programmer. At the end a table gives each slot's port, programmer,\n"
    "chip, result, duration and serial number, with the panel's yield and time, and names each\n"
    "programmer that failed and why. A timeout, an error or a lost line ends only that\n"
    "programmer's run; a missing or busy port fails its slot and the others still run.\n"
    "\n"
    "  --port P            a programmer's port; its slot is named by its position (1, 2, ...)\n"
    "  --slot NAME=PORT    a programmer's port under a slot name of its own\n"
    "  --all               every port the port scan finds (see 'ports'), in sort order\n"
    "  --by-path           every port under /dev/serial/by-path, each slot named after its\n"
    "                      entry, so a slot stays the same socket of the fixture\n"
    "                      (KORVEX_SERIAL_BY_PATH names another directory, for tests)\n"
    "  --all-or-none       test-open every port first, and send nothing when one is missing or busy\n"
    "  --advance-project   with serial numbers on: write the next free start number into the\n"
    "                      project file of --project, for the next panel\n"
    "\n"
    "With serial numbers on, the programmer at position i (from 0) is sent the start number\n"
    "S + i x increment, so no two chips of the panel share a number; the summary gives the next\n"
    "free start number S + N x increment.\n"
    "The options after COMMAND are those of the command (see 'auto --help'); --port is not one\n"
    "of them here. Exit code 0 when every programmer succeeded; 1 when one failed or did not run;\n"
    "2 for a usage error or a setting that cannot be applied (then no port is opened).\n";

struct GangOptions {
  std::vector<GangSlot> panel;
  bool all = false, byPath = false, allOrNone = false, advanceProject = false;
  bool help = false;
  std::string command;
  std::vector<std::string> commandArgs;
};

// Empty, or what is wrong with the words before the command.
std::string ParseGangOptions(const std::vector<std::string>& args, GangOptions& out) {
  size_t i = 0;
  for (; i < args.size() && args[i].starts_with("-"); ++i) {
    const std::string& word = args[i];
    const size_t eq = word.find('=');
    const std::string name = word.substr(0, eq);
    const auto value = [&](std::string& into) {
      if (eq != std::string::npos) {
        into = word.substr(eq + 1);
        return true;
      }
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    std::string text;
    if (word == "--help" || word == "-h") {
      out.help = true;
    } else if (word == "--all") {
      out.all = true;
    } else if (word == "--by-path") {
      out.byPath = true;
    } else if (word == "--all-or-none") {
      out.allOrNone = true;
    } else if (word == "--advance-project") {
      out.advanceProject = true;
    } else if (name == "--port") {
      if (!value(text) || text.empty()) return "option '--port' needs a value";
      out.panel.push_back({std::to_string(out.panel.size() + 1), text});
    } else if (name == "--slot") {
      if (!value(text)) return "option '--slot' needs NAME=PORT";
      const size_t split = text.find('=');
      if (split == 0 || split == std::string::npos || split + 1 == text.size())
        return "--slot " + text + ": not NAME=PORT";
      out.panel.push_back({text.substr(0, split), text.substr(split + 1)});
    } else {
      return "unknown option '" + word + "' before the command";
    }
  }
  if (out.help) return {};
  if (i == args.size()) return "the command is missing";
  out.command = args[i];
  out.commandArgs.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
  const int sources = !out.panel.empty() + out.all + out.byPath;
  if (sources == 0) return "no programmers: give --port, --slot, --all or --by-path";
  if (sources > 1) return "give the programmers one way: --port/--slot, --all or --by-path";
  return {};
}

// The panel of --all and --by-path.
std::string FindSlots(GangOptions& gang) {
  if (gang.all) {
    LinuxPortScanner scanner;
    const std::vector<std::string> ports = scanner.ScanPorts();
    for (const std::string& port : ports) gang.panel.push_back({std::to_string(gang.panel.size() + 1), port});
    if (gang.panel.empty()) return "the port scan found no programmer port (see 'ports')";
  }
  if (gang.byPath) {
    const char* dir = std::getenv("KORVEX_SERIAL_BY_PATH");
    const std::string byPath = dir && *dir ? dir : kSerialByPathDir;
    for (const ByPathPort& entry : SerialByPath(byPath)) gang.panel.push_back({entry.name, entry.port});
    if (gang.panel.empty()) return "no serial port under " + byPath;
  }
  std::set<std::string> names, ports;
  for (const GangSlot& slot : gang.panel) {
    if (!names.insert(slot.name).second) return "slot " + slot.name + " is named twice";
    if (!ports.insert(slot.port).second) return "port " + slot.port + " is given twice";
  }
  return {};
}

// The command's settings and files on a workbench without a programmer: whatever cannot be set up
// is found before any port is opened. Empty, or what is wrong.
std::string CheckSetUp(const std::map<std::string, std::string>& options, std::optional<SerialPlan>& plan,
                       std::string& chip) {
  OfflineBench bench;
  Workbench& wb = bench.wb;
  std::map<std::string, std::string> settings = options;
  for (const char* path : {"--file", "--data-flash", "--e2"}) settings.erase(path);
  std::string error = ApplySettingsOptions(wb, bench.dialogs, settings);
  if (error.empty()) error = LoadFileOptions(wb, bench.dialogs, bench.files, options);
  if (!error.empty()) return error;
  chip = wb.controls.MCUNameEdit.text;
  plan = ReadSerialPlan(wb.controls);
  if (!plan && wb.controls.CheckBoxSN.checked)
    return "the serial number texts are not numbers: " + wb.controls.SNEdit.text + ", " +
           wb.controls.GainEdit.text;
  return {};
}

// The next panel's start number into the project file, which keeps everything else it held.
bool AdvanceProject(const std::string& project, const std::string& next) {
  OfflineBench bench;
  Workbench& wb = bench.wb;
  if (!wb.LoadProjectFile(project)) return false;
  SetText(wb.controls.SNEdit, next);
  return wb.SaveProjectFile(project);
}

// Ports that do not open when every one must: each with its reason, as a result of its slot.
std::vector<SlotResult> UnopenedPorts(const std::vector<GangSlot>& panel) {
  LinuxPortScanner scanner;
  std::vector<std::string> ports;
  for (const GangSlot& slot : panel) ports.push_back(slot.port);
  const PortScan scan = scanner.Scan(ports);
  std::vector<SlotResult> results;
  for (const GangSlot& slot : panel) {
    SlotResult r;
    r.slot = slot.name;
    r.port = slot.port;
    r.why = "not run: another port of the panel did not open (--all-or-none)";
    for (const SkippedPort& skipped : scan.skipped)
      if (skipped.path == slot.port) r.why = DescribeSkip(skipped);
    results.push_back(std::move(r));
  }
  if (scan.skipped.empty()) results.clear();
  return results;
}

std::string Tag(const GangSlot& slot, size_t position) {
  if (slot.name == std::to_string(position + 1)) return "[" + slot.port + "]";
  return "[" + slot.name + " " + slot.port + "]";
}

void PrintSummary(const std::vector<SlotResult>& results, int64_t wallMs, const std::string& next) {
  std::printf("\n");
  for (const std::string& line : SummaryLines(results, wallMs, next)) std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

int Usage(const std::string& why) {
  std::fprintf(stderr, "gang: %s (see gang --help)\n", why.c_str());
  return 2;
}

int RunGangCommand(const std::vector<std::string>& args) {
  GangOptions gang;
  if (const std::string error = ParseGangOptions(args, gang); !error.empty()) return Usage(error);
  if (gang.help) {
    std::fputs(kGangHelp, stdout);
    return 0;
  }
  const OperationCommand* command = FindOperationCommand(gang.command);
  if (!command) return Usage("'" + gang.command + "' is not a device operation");
  if (command->readBack != ReadBack::None)
    return Usage("'" + gang.command + "' reads into one file: read one programmer at a time");
  const ParsedOptions options = ParseOptions(gang.commandArgs, OperationOptionNames());
  if (!options.error.empty()) return Usage(options.error);
  if (options.values.count("--port")) return Usage("give the ports before the command");
  if (gang.advanceProject && !options.values.count("--project"))
    return Usage("--advance-project needs --project FILE");

  int argc = 1;
  char program[] = "korvex715car-cli";
  char* argv[] = {program, nullptr};
  QCoreApplication app(argc, argv);
  if (const std::string error = FindSlots(gang); !error.empty()) return Usage(error);

  std::optional<SerialPlan> plan;
  std::string chip;
  if (const std::string error = CheckSetUp(options.values, plan, chip); !error.empty()) {
    std::fprintf(stderr, "gang: %s\n", error.c_str());
    return 2;
  }
  const bool serial = plan && plan->on;
  if (serial) {
    if (const std::string error = CheckSerialPlan(*plan, gang.panel.size()); !error.empty()) {
      std::fprintf(stderr, "gang: %s\n", error.c_str());
      return 2;
    }
  }
  const std::string next = serial ? SerialNumberText(*plan, SerialNumberAt(*plan, gang.panel.size())) : "";

  QElapsedTimer wall;
  wall.start();
  if (gang.allOrNone) {
    if (std::vector<SlotResult> unopened = UnopenedPorts(gang.panel); !unopened.empty()) {
      for (SlotResult& r : unopened) r.chip = chip;
      PrintSummary(unopened, wall.elapsed(), {});
      std::fprintf(stderr, "gang: a port of the panel did not open: nothing was sent\n");
      return 1;
    }
  }

  std::vector<GangMember> members;
  std::vector<std::string> tags;
  for (size_t i = 0; i < gang.panel.size(); ++i) {
    GangMember member{gang.panel[i], options.values, {}};
    member.options["--port"] = gang.panel[i].port;
    if (serial) {
      member.serialNumber = SerialNumberText(*plan, SerialNumberAt(*plan, i));
      member.options["--serial-start"] = member.serialNumber;
    }
    members.push_back(std::move(member));
    tags.push_back(Tag(gang.panel[i], i));
  }
  GangOutput output(tags, isatty(STDERR_FILENO) == 1);
  std::vector<SlotResult> results =
      RunGang({command->name, command->command, command->offeredBy, ReadBack::None, {}}, members, output);
  for (SlotResult& r : results)
    if (r.chip.empty()) r.chip = chip;  // set up on every programmer that got that far
  PrintSummary(results, wall.elapsed(), next);

  // The numbers of every programmer that ran are spent: a failed chip is retried with its own.
  if (gang.advanceProject && serial && std::ranges::any_of(results, &SlotResult::started)) {
    const std::string& project = options.values.at("--project");
    if (!AdvanceProject(project, next)) {
      std::fprintf(stderr, "gang: the next serial number could not be written into %s\n", project.c_str());
      return 1;
    }
    std::printf("%s: the next panel starts at serial number %s\n", project.c_str(), next.c_str());
  }
  const PanelYield yield = Yield(results);
  return yield.succeeded == yield.total ? 0 : 1;
}

}  // namespace

KORVEX_CLI_COMMAND("gang", "gang --port P ... COMMAND [options]",
                   "run one device operation on several programmers at once", &RunGangCommand, true);

}  // namespace korvex::cli
