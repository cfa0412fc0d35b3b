// korvex715car-cli records: the production records of this station's journal, or of the line's
// server, listed, summed up, exported and verified.
#include <QCoreApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/reporter.h"
#include "common/text_format.h"
#include "records/record_text.h"
#include "records/records_setup.h"

namespace korvex::cli {
namespace {

// Lists, sums up, exports, verifies or forwards the production records of one store. RunRecords
// checks that the options fit together, opens either the server's store or the one inside the
// local journal, and passes it to a helper as a plain RecordStore, so the helpers need not know
// which it is. They end through Fail, Usage and Done, which use the file-wide reporter pointer;
// RunRecords must therefore set it before calling any of them.
enum class Output { Table, Csv, Json };

// Gives "/a/b.hex" as "b.hex"; a path without a slash comes back whole, and one that ends in a
// slash gives an empty name.
std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The reporter of the running command, for the helpers below.
Reporter* reporter = nullptr;

int Fail(const std::string& text) { return reporter->Result("records", kExitFailed, text); }

int Usage(const std::string& text) { return reporter->Result("records", kExitUsage, text + " (see --help)"); }

int Done(const std::string& text = {}) { return reporter->Result("records", kExitOk, text); }

// The filter the options name; false with `error` set when one of them is not valid.
bool ReadFilter(const Invocation& inv, RecordFilter& filter, std::string& error) {
  const auto value = [&](const char* name) { return inv.Value(name); };
  std::string field;
  // The qualifier is needed, since plain ReadFilter would name this function itself. The values go
  // in by position, so their order here must follow that of the outer function's parameter.
  const std::optional<RecordFilter> read =
      korvex::ReadFilter({value("--since"), value("--until"), value("--chip"), value("--serial"),
                          value("--file-crc"), value("--station"), value("--result"), value("--gang")},
                         field, error);
  if (!read) {
    error = "--" + field + " " + error;
    return false;
  }
  filter = *read;
  return true;
}

// Rows are printed as the store hands them over and are not collected first, so a read error can
// follow rows already shown. The CSV or table heading is printed even when no record matches.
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
      reporter->Event("record", korvex::JsonObject(r));
    else
      std::printf("%-24s %-12s %-12s %-14s %-24s %-10s %-18s %s\n", r.started_at.c_str(), r.station.c_str(),
                  r.operation.c_str(), r.chip.c_str(), BaseName(r.main_file).c_str(), r.main_crc32.c_str(),
                  r.serial_number.c_str(), r.result.c_str());
    return true;
  });
  if (!error.empty()) return Fail("cannot read the records of " + store.Location() + ": " + error);
  return Done(output == Output::Table ? std::to_string(count) + " records" : std::string());
}

int Summary(RecordStore& store, const RecordFilter& filter, Output output) {
  // The rows are collected before anything is printed, so a failed read, unlike in List, leaves no
  // partial output.
  std::vector<SummaryRow> rows;
  if (const std::string error = store.Summary(filter, rows); !error.empty())
    return Fail("cannot read the records of " + store.Location() + ": " + error);
  if (output == Output::Csv)
    std::printf("day,chip,main_file,main_crc32,operations,ok,failed,first_pass_yield\r\n");
  if (output == Output::Table)
    std::printf("%-10s  %-14s  %-28s  %-10s  %10s  %8s  %8s  %s\n", "day", "chip", "main_file", "main_crc32",
                "operations", "ok", "failed", "first-pass yield");
  for (const SummaryRow& row : rows) {
    // With 50 operations of which 48 are ok, failed is 2 and the share is 0.9600 in CSV and JSON
    // and 96.0% in the table. A row without operations gets 0, which avoids a division by zero.
    const int64_t failed = row.operations - row.ok;
    // The share of operations that succeeded the first time they were run.
    const double yield =
        row.operations ? static_cast<double>(row.ok) / static_cast<double>(row.operations) : 0;
    // CSV and JSON carry main_file in full, while the table cuts it to its last part. The JSON
    // event is built as finished text, so its strings must go through JsonString for quoting.
    if (output == Output::Csv)
      std::printf("%s,%s,%s,%s,%lld,%lld,%lld,%.4f\r\n", row.day.c_str(), CsvField(row.chip).c_str(),
                  CsvField(row.main_file).c_str(), row.main_crc32.c_str(),
                  static_cast<long long>(row.operations), static_cast<long long>(row.ok),
                  static_cast<long long>(failed), yield);
    else if (output == Output::Json)
      reporter->Event(
          "summary",
          Format("{\"day\":%s,\"chip\":%s,\"main_file\":%s,\"main_crc32\":%s,\"operations\":%lld,\"ok\":%lld,"
                 "\"failed\":%lld,\"first_pass_yield\":%.4f}\n",
                 JsonString(row.day).c_str(), JsonString(row.chip).c_str(), JsonString(row.main_file).c_str(),
                 JsonString(row.main_crc32).c_str(), static_cast<long long>(row.operations),
                 static_cast<long long>(row.ok), static_cast<long long>(failed), yield));
    else
      std::printf("%-10s  %-14s  %-28s  %-10s  %10lld  %8lld  %8lld  %5.1f%%\n", row.day.c_str(),
                  row.chip.c_str(), BaseName(row.main_file).c_str(), row.main_crc32.c_str(),
                  static_cast<long long>(row.operations), static_cast<long long>(row.ok),
                  static_cast<long long>(failed), yield * 100);
  }
  return Done();
}

// A store that cannot be read and records that were changed or removed are reported apart, but
// both end as a failure. In the second case each problem is printed before the result.
int Verify(RecordStore& store) {
  std::vector<std::string> problems;
  int64_t checked = 0;
  if (const std::string error = store.Verify(problems, checked); !error.empty())
    return Fail("cannot read the records of " + store.Location() + ": " + error);
  for (const std::string& problem : problems) std::printf("%s\n", problem.c_str());
  if (!problems.empty())
    return Fail(std::to_string(checked) + " records checked: " + std::to_string(problems.size()) +
                " changed or removed");
  std::printf("%lld records checked: none changed or removed\n", static_cast<long long>(checked));
  return Done();
}

// The journal is used without a test because RunRecords has already returned if there is none.
int Forward(RecordsSetup& setup) {
  if (!setup.forwarder) return Usage("--forward needs a server: --records URL or $KORVEX_RECORDS");
  const RecordOutcome sent = setup.forwarder->Forward(*setup.journal, true);
  // Printed whether or not the sending succeeded, so a failed attempt still shows how many records
  // wait in the journal.
  std::printf("records waiting: %lld\n", static_cast<long long>(setup.journal->Waiting()));
  return sent.ok ? Done() : Fail(sent.error);
}

}  // namespace

int RunRecords(const Invocation& inv) {
  reporter = inv.reporter;
  const bool csv = inv.Has("--csv"), json = inv.reporter->Json(), summary = inv.Has("--summary");
  const bool verify = inv.Has("--verify"), forward = inv.Has("--forward");
  if (csv && json) return Usage("--csv and --json exclude each other");
  const bool exportTo = inv.Has("--export");
  // Each option counts as 1, so --summary with --verify gives 2 and is refused. A sum of 0 means
  // the plain list.
  if (int(verify) + int(forward) + int(exportTo) + int(summary) > 1)
    return Usage("--summary, --export, --verify and --forward exclude each other");

  RecordFilter filter;
  std::string error;
  // Read for --verify and --forward too, which do not use the filter, so a malformed one is
  // refused there as well.
  if (!ReadFilter(inv, filter, error)) return Usage(error);
  static int argc = 1;
  static char name[] = "korvex715car-cli";
  static char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);  // Qt SQL loads its drivers through it

  const std::string server = inv.Value("--records");
  // `line` and `setup` are the possible owners, and `store` only borrows from one of them. Both
  // are declared after app, so they are destroyed while it still exists.
  std::unique_ptr<RecordStore> line;
  RecordsSetup setup;
  RecordStore* store = nullptr;
  // --forward takes the other branch even with a server named, because it needs the local journal
  // to send from and the forwarder that comes with it.
  if (!server.empty() && !forward) {
    const auto location = ParsePostgresUrl(server, error);
    if (!location) return Usage("--records: " + error);
    StoreOpening opening = RecordStore::OpenPostgres(*location);
    if (!opening.store) return Fail(opening.error);
    line = std::move(opening.store);
    store = line.get();
  } else {
    setup = SetUpRecords({server, ""}, error);
    if (!error.empty()) return Usage(error);
    if (!setup.journal) return Fail(setup.journalError);
    // Points into the journal that `setup` owns, so `setup` must not be assigned again after this.
    store = &setup.journal->Store();
  }

  const Output output = csv ? Output::Csv : json ? Output::Json : Output::Table;
  if (forward) return Forward(setup);
  if (verify) return Verify(*store);
  if (summary) return Summary(*store, filter, output);
  if (exportTo) {
    const std::string file = inv.Value("--export");
    if (file.empty()) return Usage("--export needs a file name");
    int64_t count = 0;
    if (const std::string failed = ExportCsv(*store, filter, file, count); !failed.empty())
      return Fail(failed);
    return Done(std::to_string(count) + " records written to " + file);
  }
  return List(*store, filter, output);
}

}  // namespace korvex::cli
