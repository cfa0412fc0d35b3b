// korvex715car-cli gang: the same device operation on every programmer of a panel at once.
#include <unistd.h>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/gang_records.h"
#include "cli/gang_runner.h"
#include "cli/kept_records.h"
#include "cli/offline_bench.h"
#include "cli/operation_commands.h"
#include "cli/reporter.h"
#include "gang/retry_plan.h"
#include "gang/serial_plan.h"
#include "platform/port_path.h"
#include "platform/serial_by_path.h"
#include "records/station_journal.h"

namespace korvex::cli {
namespace {

// Runs one device operation on several programmers and reports them as one panel. RunGangCommand
// turns the gang's options into a list of slots, tries the inner command's settings and files on a
// workbench without a programmer, and settles records and serial numbers before it hands the panel
// to RunGang. Slots, numbers and members are matched by position, so whatever drops a slot must
// drop its number too. Set-up errors return a usage result at once, while ports that did not open
// and the outcome of the run go through ReportSummary and PanelResult.
struct GangOptions {
  std::vector<GangSlot> panel;
  bool all = false, byPath = false, allOrNone = false, advanceProject = false, retryFailed = false;
};

// Empty, or what is wrong with the programmers given.
std::string ReadGangOptions(const Invocation& inv, GangOptions& out) {
  const auto list = [&](const char* name) {
    const auto found = inv.lists.find(name);
    return found == inv.lists.end() ? std::vector<std::string>{} : found->second;
  };
  // Ports given without a name are numbered from 1 in the order given, ahead of the --slot
  // entries. One --port together with --slot 1=PORT therefore makes two slots called 1, which
  // FindSlots refuses.
  for (const std::string& port : list("--port"))
    out.panel.push_back({std::to_string(out.panel.size() + 1), port});
  for (const std::string& text : list("--slot")) {
    // Only the first '=' splits, so the port part may hold another: A=/dev/x=1 gives slot A and
    // port /dev/x=1. A missing '=', an empty name (split is 0) and an empty port (split at the
    // last character) are refused.
    const size_t split = text.find('=');
    if (split == 0 || split == std::string::npos || split + 1 == text.size())
      return "--slot " + text + ": not NAME=PORT";
    out.panel.push_back({text.substr(0, split), ResolvePortPath(text.substr(split + 1))});
  }
  out.all = inv.Has("--all");
  out.byPath = inv.Has("--by-path");
  out.allOrNone = inv.Has("--all-or-none");
  out.advanceProject = inv.Has("--advance-project");
  out.retryFailed = inv.Has("--retry-failed");
  if (out.retryFailed && out.advanceProject)
    return "--retry-failed sends the numbers the last gang run gave: --advance-project has nothing to write";
  // Counts the ways used, with --port and --slot together as one. The panel can stand for those
  // two because --all and --by-path add their slots later, in FindSlots; --port with --all gives
  // 2.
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
  // Covers slots given by hand as well as those just found. Names must be unique because a retry
  // is planned from the slot names, and a repeated port would put two members on one serial line.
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
  // The file options are left to LoadFileOptions, which runs only after the settings were applied
  // without error, so the files load into a workbench that already has its settings.
  for (const char* path : {"--file", "--data-flash", "--e2"}) settings.erase(path);
  std::string error = ApplySettingsOptions(wb, bench.dialogs, settings);
  if (error.empty()) error = LoadFileOptions(wb, bench.dialogs, bench.files, options);
  if (!error.empty()) return error;
  chip = wb.controls.MCUNameEdit.text;
  plan = ReadSerialPlan(wb.controls);
  // Unreadable number texts are an error only with serial numbers switched on. With the box
  // unchecked the plan stays empty, and the caller takes that as serial numbers off.
  if (!plan && wb.controls.CheckBoxSN.checked)
    return "the serial number texts are not numbers: " + wb.controls.SNEdit.text + ", " +
           wb.controls.GainEdit.text;
  return {};
}

// The slots of the last gang run that did not succeed, each with the serial number the run gave
// it (`numbers`); the run goes on under its own gang id. Empty, or why it cannot be retried.
std::string RetryFailed(StationRecords& records, RecordOptions& options, GangOptions& gang,
                        const std::optional<SerialPlan>& plan, std::vector<std::string>& numbers,
                        std::string& next) {
  RecordStore* journal = records.Journal();
  if (!journal) return "no records to retry from: " + records.CheckWritable().error;
  std::vector<ProductionRecord> run;
  if (const std::string error = ReadLastGangRun(*journal, run); !error.empty())
    return "the records cannot be read: " + error;
  std::vector<std::string> names;
  for (const GangSlot& slot : gang.panel) names.push_back(slot.name);
  RetryPlan retry;
  if (const std::string error = PlanRetry(run, names, plan.value_or(SerialPlan{}), retry); !error.empty())
    return error;
  options.gangId = run.front().gang_id;
  std::vector<GangSlot> failed;
  // The positions index the whole panel, and so does serialNumbers. With positions 1 and 3, slots
  // 1 and 3 and numbers 1 and 3 are copied, and both lists then pair up again at 0 and 1. The
  // panel may be replaced only after this loop.
  for (const size_t i : retry.positions) {
    failed.push_back(gang.panel[i]);
    if (!retry.serialNumbers.empty()) numbers.push_back(retry.serialNumbers[i]);
  }
  gang.panel = std::move(failed);
  next = retry.nextSerialNumber;
  return {};
}

// The next panel's start number into the project file, which keeps everything else it held.
bool AdvanceProject(const std::string& project, const std::string& next) {
  // Loading the whole project and saving it again is what keeps its other settings. A failed load
  // returns before the save, so the file is not written then.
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
  // With no port skipped the panel may run, and the empty list tells the caller so. With three
  // ports and one skipped, all three results are returned: one with the scan's reason, two with
  // the text set above.
  if (scan.skipped.empty()) results.clear();
  return results;
}

// How the panel's run ended.
struct PanelEnd {
  std::vector<SlotResult> results;
  int64_t wallMs = 0;
  std::string next;    // the next free start number; empty with serial numbers off
  std::string gangId;  // the id its records carry; empty when no programmer ran
};

// The summary: the table as text, or the result event's fields.
JsonObject SummaryFields(const PanelEnd& end) {
  std::vector<JsonObject> rows;
  for (const SlotResult& r : end.results) {
    JsonObject slot;
    slot.Add("slot", r.slot).Add("port", r.port).Add("device", r.device).Add("chip", r.chip);
    slot.Add("ok", r.succeeded).Add("started", r.started).Add("message", r.why);
    slot.Add("duration_ms", r.durationMs).Add("serial_number", r.serialNumber);
    rows.push_back(std::move(slot));
  }
  const PanelYield yield = Yield(end.results);
  JsonObject fields;
  fields.Add("slots", rows)
      .Add("succeeded", static_cast<int64_t>(yield.succeeded))
      .Add("total", static_cast<int64_t>(yield.total))
      .Add("wall_ms", end.wallMs);
  if (end.next.empty())
    fields.AddNull("next_serial_number");
  else
    fields.Add("next_serial_number", end.next);
  fields.Add("gang_id", end.gangId);
  return fields;
}

void ReportSummary(Reporter& reporter, const PanelEnd& end) {
  std::string text = "\n";
  for (const std::string& line : SummaryLines(end.results, end.wallMs, end.next)) text += line + "\n";
  if (!end.gangId.empty()) text += "gang id " + end.gangId + " (records --gang " + end.gangId + ")\n";
  reporter.Text(text);
}

// The result of the panel: ok only when every programmer succeeded.
int PanelResult(Reporter& reporter, const PanelEnd& end, std::string message = {}) {
  const PanelYield yield = Yield(end.results);
  // A message passed in makes the result a failure even if every programmer succeeded, as when the
  // project file cannot be written. Without one the text is counted: 3 of 4 succeeded gives "1 of
  // 4 programmers did not succeed".
  const bool ok = yield.succeeded == yield.total && message.empty();
  if (!ok && message.empty())
    message = std::to_string(yield.total - yield.succeeded) + " of " + std::to_string(yield.total) +
              " programmers did not succeed";
  return reporter.Result("gang", ok ? kExitOk : kExitFailed, message, SummaryFields(end));
}

}  // namespace

// `inv` holds the gang's own options and `op` the device command inside it. Checks that need only
// the command line come before the port search, and the set-up, the records and the numbers
// follow; a failure in any of them returns before RunGang.
int RunGangCommand(const Invocation& inv) {
  GangOptions gang;
  if (const std::string error = ReadGangOptions(inv, gang); !error.empty()) return UsageError(inv, error);
  const Invocation& op = inv.inner->invocation;
  const std::string name(op.command->name);
  const OperationCommand* command = FindOperationCommand(name);
  if (!command) return UsageError(inv, "'" + name + "' is not a device operation");
  if (command->readBack != ReadBack::None)
    return UsageError(inv, "'" + name + "' reads into one file: read one programmer at a time");
  if (op.Has("--port")) return UsageError(inv, "give the ports before the command");
  std::map<std::string, std::string> values = op.values;
  // A project before the command belongs to the command.
  if (inv.Has("--project") && !op.Has("--project")) values["--project"] = inv.Value("--project");
  if (gang.advanceProject && !values.count("--project"))
    return UsageError(inv, "--advance-project needs --project FILE");

  // QCoreApplication keeps references to argc and argv, so these locals are declared first and
  // outlive it. It must exist before FindSlots, because the port scan's test-open needs an event
  // dispatcher.
  int argc = 1;
  char program[] = "korvex715car-cli";
  char* argv[] = {program, nullptr};
  QCoreApplication app(argc, argv);
  if (const std::string error = FindSlots(gang); !error.empty()) return UsageError(inv, error);

  std::optional<SerialPlan> plan;
  std::string chip;
  if (const std::string error = CheckSetUp(values, plan, chip); !error.empty())
    return inv.reporter->Result("gang", kExitUsage, error);
  const bool serial = plan && plan->on;
  std::string error;
  const std::unique_ptr<StationRecords> records = OpenKeptRecords(op, error);
  if (!records) return inv.reporter->Result("gang", kExitUsage, error);
  RecordOptions recordOptions = KeptRecordOptions(*records, op);
  // One id serves the whole panel, since the members share these record options. RetryFailed
  // replaces it with the id of the run being retried.
  recordOptions.gangId = NewRecordId();
  // No record, no programming: checked once for the whole panel, before any port opens.
  if (recordOptions.required) {
    if (const RecordOutcome writable = records->CheckWritable(); !writable.ok)
      return inv.reporter->Result("gang", kExitUsage, "--records-required: " + writable.error);
  }
  // Each slot's serial number, in panel order, and the next panel's.
  std::vector<std::string> numbers;
  std::string next;
  if (gang.retryFailed) {
    if (const std::string failed = RetryFailed(*records, recordOptions, gang, plan, numbers, next);
        !failed.empty())
      return inv.reporter->Result("gang", kExitUsage, failed);
    if (gang.panel.empty())
      return inv.reporter->Result("gang", kExitOk,
                                  "every slot of the last gang run succeeded: nothing to retry",
                                  SummaryFields({{}, 0, next, recordOptions.gangId}));
  } else if (serial) {
    // The plan is checked for the full panel size before any number is made. Three slots take the
    // numbers at places 0, 1 and 2, and the next panel starts at place 3.
    if (const std::string unfit = CheckSerialPlan(*plan, gang.panel.size()); !unfit.empty())
      return inv.reporter->Result("gang", kExitUsage, unfit);
    for (size_t i = 0; i < gang.panel.size(); ++i)
      numbers.push_back(SerialNumberText(*plan, SerialNumberAt(*plan, i)));
    next = SerialNumberText(*plan, SerialNumberAt(*plan, gang.panel.size()));
  }

  QElapsedTimer wall;
  wall.start();
  if (gang.allOrNone) {
    if (PanelEnd end{UnopenedPorts(gang.panel), 0, {}, {}}; !end.results.empty()) {
      for (SlotResult& r : end.results) r.chip = chip;
      end.wallMs = wall.elapsed();
      ReportSummary(*inv.reporter, end);
      return PanelResult(*inv.reporter, end, "a port of the panel did not open: nothing was sent");
    }
  }

  std::vector<GangMember> members;
  // Each member gets its own copy of the options, so its port and number do not touch the others.
  // numbers[i] belongs to panel[i] only because both lists were built, or cut down by a retry, in
  // the same order.
  for (size_t i = 0; i < gang.panel.size(); ++i) {
    GangMember member{gang.panel[i], values, {}};
    member.options["--port"] = gang.panel[i].port;
    if (serial) {
      member.serialNumber = numbers[i];
      member.options["--serial-start"] = member.serialNumber;
    }
    members.push_back(std::move(member));
  }
  GangOutput output(*inv.reporter, gang.panel, isatty(STDERR_FILENO) == 1);
  PanelEnd end;
  end.results = RunGang({command->name, command->command, command->offeredBy, ReadBack::None, {}}, members,
                        recordOptions, output);
  // Forwarding the records, showing the gang id and advancing the project all depend on at least
  // one operation having begun. A run in which nothing started leaves the project's start number
  // as it was.
  const bool started = std::ranges::any_of(end.results, &SlotResult::started);
  if (started) ForwardKeptRecords(*records, *inv.reporter);
  for (SlotResult& r : end.results)
    if (r.chip.empty()) r.chip = chip;  // set up on every programmer that got that far
  end.wallMs = wall.elapsed();
  end.next = next;
  if (started) end.gangId = recordOptions.gangId;
  // Printed before the project file is touched, so the slots' results are shown even when that
  // write fails.
  ReportSummary(*inv.reporter, end);

  // The numbers of every programmer that ran are spent: a failed chip is retried with its own.
  if (gang.advanceProject && serial && started) {
    // at() finds the key because --advance-project without a project was refused at the start.
    // `next` comes from the plan here, as --retry-failed cannot be combined with this option.
    const std::string& project = values.at("--project");
    if (!AdvanceProject(project, next))
      return PanelResult(*inv.reporter, end, "the next serial number could not be written into " + project);
    inv.reporter->Text(project + ": the next panel starts at serial number " + next + "\n");
  }
  return PanelResult(*inv.reporter, end);
}

}  // namespace korvex::cli
