// korvex715car-cli records: the production records of this station's journal, or of the line's
// server, listed, summed up, exported and verified.
#include <QCoreApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_command.h"
#include "cli/cli_options.h"
#include "records/record_text.h"
#include "records/records_setup.h"

namespace korvex::cli {
namespace {

constexpr const char* kRecordsHelp =
    "usage: korvex715car-cli records [filters] [--csv | --json | --summary | --export FILE.csv | --verify]\n"
    "       korvex715car-cli records --forward [--records URL]\n"
    "\n"
    "Lists the production records: one per device operation that reached the programmer, kept\n"
    "in this station's journal (records.sqlite in the data folder, $XDG_DATA_HOME/korvex715car).\n"
    "\n"
    "filters:\n"
    "  --since TIME       started at or after TIME (UTC: 2026-12-31, 2026-12-31T09:30, ...)\n"
    "  --until TIME       started at or before TIME, all of it (2026-12-31: to the day's end)\n"
    "  --chip NAME        --serial TEXT (as the record shows it)   --station NAME\n"
    "  --file-crc CRC     the main file's CRC-32 (1a2b3c4d or 0x1A2B3C4D)\n"
    "  --result ok|failed\n"
    "\n"
    "output (a table by default):\n"
    "  --csv              every field, a header line first\n"
    "  --json             one JSON object per record and line, every field\n"
    "  --summary          operations, ok, failed and first-pass yield per day, chip and main file\n"
    "                     (with --csv or --json in that form)\n"
    "  --export FILE.csv  the records as CSV into FILE, written whole or not at all\n"
    "  --verify           checks every record's hash and the chain of each station: names each\n"
    "                     record changed or removed after it was written\n"
    "\n"
    "  --records URL      read the line's PostgreSQL store (postgresql://...) instead of the journal\n"
    "  --forward          send the records waiting in the journal to the server (--records URL or\n"
    "                     $KORVEX_RECORDS) and say how many still wait\n"
    "\n"
    "Exit code 0 when done, 1 when the store could not be read or written or --verify found a\n"
    "changed or removed record, 2 for a usage error.\n";

enum class Output { Table, Csv, Json };

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int Fail(const std::string& text) {
  std::fprintf(stderr, "korvex715car-cli records: %s\n", text.c_str());
  return 1;
}

int Usage(const std::string& text) {
  std::fprintf(stderr, "korvex715car-cli records: %s (see --help)\n", text.c_str());
  return 2;
}

// The filter the options name; false with `error` set when one of them is not valid.
bool ReadFilter(const ParsedOptions& options, RecordFilter& filter, std::string& error) {
  const auto value = [&](const char* name) {
    const auto it = options.values.find(name);
    return it == options.values.end() ? std::string() : it->second;
  };
  for (const char* name : {"--since", "--until"}) {
    const std::string text = value(name);
    if (text.empty()) continue;
    if (!TimeBound(text)) {
      error = std::string(name) + " takes a UTC time such as 2026-12-31 or 2026-12-31T09:30:00Z, not '" +
              text + "'";
      return false;
    }
    (std::string(name) == "--since" ? filter.since : filter.until) = text;
  }
  filter.chip = value("--chip");
  filter.serial = value("--serial");
  filter.station = value("--station");
  if (const std::string crc = value("--file-crc"); !crc.empty()) {
    const auto text = FileCrcText(crc);
    if (!text) {
      error = "--file-crc takes a CRC-32 in hex (1a2b3c4d or 0x1A2B3C4D), not '" + crc + "'";
      return false;
    }
    filter.fileCrc = *text;
  }
  if (const std::string result = value("--result"); !result.empty()) {
    if (result != "ok" && result != "failed") {
      error = "--result takes ok or failed, not '" + result + "'";
      return false;
    }
    filter.result = result == "ok" ? ResultFilter::Ok : ResultFilter::Failed;
  }
  return true;
}

int List(RecordStore& store, const RecordFilter& filter, Output output) {
  if (output == Output::Csv) std::fputs(CsvHeader().c_str(), stdout);
  if (output == Output::Table)
    std::printf("%-24s %-12s %-12s %-14s %-24s %-10s %-18s %s\n", "started_at", "station", "operation",
                "chip", "main_file", "main_crc32", "serial_number", "result");
  int64_t count = 0;
  const std::string error = store.ForEach(filter, [&](const ProductionRecord& r) {
    ++count;
    if (output == Output::Csv)
      std::fputs(CsvRow(r).c_str(), stdout);
    else if (output == Output::Json)
      std::printf("%s\n", JsonObject(r).c_str());
    else
      std::printf("%-24s %-12s %-12s %-14s %-24s %-10s %-18s %s\n", r.started_at.c_str(), r.station.c_str(),
                  r.operation.c_str(), r.chip.c_str(), BaseName(r.main_file).c_str(), r.main_crc32.c_str(),
                  r.serial_number.c_str(), r.result.c_str());
    return true;
  });
  if (!error.empty()) return Fail("cannot read the records of " + store.Location() + ": " + error);
  if (output == Output::Table) std::fprintf(stderr, "%lld records\n", static_cast<long long>(count));
  return 0;
}

int Summary(RecordStore& store, const RecordFilter& filter, Output output) {
  std::vector<SummaryRow> rows;
  if (const std::string error = store.Summary(filter, rows); !error.empty())
    return Fail("cannot read the records of " + store.Location() + ": " + error);
  if (output == Output::Csv)
    std::printf("day,chip,main_file,main_crc32,operations,ok,failed,first_pass_yield\r\n");
  if (output == Output::Table)
    std::printf("%-10s  %-14s  %-28s  %-10s  %10s  %8s  %8s  %s\n", "day", "chip", "main_file", "main_crc32",
                "operations", "ok", "failed", "first-pass yield");
  for (const SummaryRow& row : rows) {
    const int64_t failed = row.operations - row.ok;
    // The share of operations that succeeded the first time they were run.
    const double yield =
        row.operations ? static_cast<double>(row.ok) / static_cast<double>(row.operations) : 0;
    if (output == Output::Csv)
      std::printf("%s,%s,%s,%s,%lld,%lld,%lld,%.4f\r\n", row.day.c_str(), CsvField(row.chip).c_str(),
                  CsvField(row.main_file).c_str(), row.main_crc32.c_str(),
                  static_cast<long long>(row.operations), static_cast<long long>(row.ok),
                  static_cast<long long>(failed), yield);
    else if (output == Output::Json)
      std::printf(
          "{\"day\":%s,\"chip\":%s,\"main_file\":%s,\"main_crc32\":%s,\"operations\":%lld,\"ok\":%lld,"
          "\"failed\":%lld,\"first_pass_yield\":%.4f}\n",
          JsonString(row.day).c_str(), JsonString(row.chip).c_str(), JsonString(row.main_file).c_str(),
          JsonString(row.main_crc32).c_str(), static_cast<long long>(row.operations),
          static_cast<long long>(row.ok), static_cast<long long>(failed), yield);
    else
      std::printf("%-10s  %-14s  %-28s  %-10s  %10lld  %8lld  %8lld  %5.1f%%\n", row.day.c_str(),
                  row.chip.c_str(), BaseName(row.main_file).c_str(), row.main_crc32.c_str(),
                  static_cast<long long>(row.operations), static_cast<long long>(row.ok),
                  static_cast<long long>(failed), yield * 100);
  }
  return 0;
}

int Verify(RecordStore& store) {
  std::vector<std::string> problems;
  int64_t checked = 0;
  if (const std::string error = store.Verify(problems, checked); !error.empty())
    return Fail("cannot read the records of " + store.Location() + ": " + error);
  for (const std::string& problem : problems) std::printf("%s\n", problem.c_str());
  if (!problems.empty()) {
    std::fprintf(stderr, "%lld records checked: %zu changed or removed\n", static_cast<long long>(checked),
                 problems.size());
    return 1;
  }
  std::printf("%lld records checked: none changed or removed\n", static_cast<long long>(checked));
  return 0;
}

int Forward(RecordsSetup& setup) {
  if (!setup.forwarder) return Usage("--forward needs a server: --records URL or $KORVEX_RECORDS");
  const RecordOutcome sent = setup.forwarder->Forward(*setup.journal, true);
  std::printf("records waiting: %lld\n", static_cast<long long>(setup.journal->Waiting()));
  return sent.ok ? 0 : Fail(sent.error);
}

int RunRecords(const std::vector<std::string>& args) {
  // The switches first; every other option takes a value.
  bool csv = false, json = false, summary = false, verify = false, forward = false;
  std::vector<std::string> rest;
  for (const std::string& word : args) {
    bool* flag = word == "--csv"       ? &csv
                 : word == "--json"    ? &json
                 : word == "--summary" ? &summary
                 : word == "--verify"  ? &verify
                 : word == "--forward" ? &forward
                                       : nullptr;
    if (flag)
      *flag = true;
    else
      rest.push_back(word);
  }
  const ParsedOptions options = ParseOptions(rest, {"--since", "--until", "--chip", "--serial", "--file-crc",
                                                    "--result", "--station", "--export", "--records"});
  if (options.help) {
    std::fputs(kRecordsHelp, stdout);
    return 0;
  }
  if (!options.error.empty()) return Usage(options.error);
  if (csv && json) return Usage("--csv and --json exclude each other");
  const auto exportTo = options.values.find("--export");
  if (int(verify) + int(forward) + int(exportTo != options.values.end()) + int(summary) > 1)
    return Usage("--summary, --export, --verify and --forward exclude each other");

  RecordFilter filter;
  std::string error;
  if (!ReadFilter(options, filter, error)) return Usage(error);
  static int argc = 1;
  static char name[] = "korvex715car-cli";
  static char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);  // Qt SQL loads its drivers through it

  const auto server = options.values.find("--records");
  std::unique_ptr<RecordStore> line;
  RecordsSetup setup;
  RecordStore* store = nullptr;
  if (server != options.values.end() && !forward) {
    const auto location = ParsePostgresUrl(server->second, error);
    if (!location) return Usage("--records: " + error);
    StoreOpening opening = RecordStore::OpenPostgres(*location);
    if (!opening.store) return Fail(opening.error);
    line = std::move(opening.store);
    store = line.get();
  } else {
    setup = SetUpRecords({server == options.values.end() ? "" : server->second, ""}, error);
    if (!error.empty()) return Usage(error);
    if (!setup.journal) return Fail(setup.journalError);
    store = &setup.journal->Store();
  }

  const Output output = csv ? Output::Csv : json ? Output::Json : Output::Table;
  if (forward) return Forward(setup);
  if (verify) return Verify(*store);
  if (summary) return Summary(*store, filter, output);
  if (exportTo != options.values.end()) {
    if (exportTo->second.empty()) return Usage("--export needs a file name");
    int64_t count = 0;
    if (const std::string failed = ExportCsv(*store, filter, exportTo->second, count); !failed.empty())
      return Fail(failed);
    std::fprintf(stderr, "%lld records written to %s\n", static_cast<long long>(count),
                 exportTo->second.c_str());
    return 0;
  }
  return List(*store, filter, output);
}

KORVEX_CLI_COMMAND("records", "records [filters] [--summary|--verify|...]",
                   "production records: list, summary, CSV export, tamper check", &RunRecords);

}  // namespace
}  // namespace korvex::cli
