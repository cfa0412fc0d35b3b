// Fills a SQLite journal in a temporary folder with a million production records (30 days,
// 20 chips, 10 files, a few percent failed) and times what a station does with it: the write
// of one record as an operation ends, the summary, the filtered queries, today's counts and the
// tamper check. The folder is removed at the end.
//
//   bench_records [RECORDS]    (default 1000000)
#include <stdlib.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "records/record_store.h"
#include "records/station_journal.h"

namespace {

using korvex::ProductionRecord;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

ProductionRecord Record(int64_t i, int64_t total) {
  ProductionRecord r;
  const int64_t second = i * (30 * 86400) / total;  // spread over 30 days
  char text[64];
  std::snprintf(text, sizeof text, "2026-12-%02lldT%02lld:%02lld:%02lld.000Z",
                static_cast<long long>(1 + second / 86400), static_cast<long long>(second / 3600 % 24),
                static_cast<long long>(second / 60 % 60), static_cast<long long>(second % 60));
  r.id = korvex::NewRecordId();
  r.started_at = text;
  r.duration_ms = 9000 + i % 500;
  r.station = "line3-" + std::to_string(i % 4);
  r.program_version = "3.5";
  r.port = "/dev/ttyUSB0";
  r.device = "Korvex715Car";
  r.frame_mode = "standard";
  r.chip = "uPD70F37" + std::to_string(40 + i % 20) + "x";
  r.family = "V850";
  r.operation = "auto";
  const int file = static_cast<int>(i % 10);
  r.main_file = "/srv/line3/app" + std::to_string(file) + ".hex";
  r.main_size = 262144;
  std::snprintf(text, sizeof text, "0x%08X", 0x1A2B0000u + static_cast<unsigned>(file));
  r.main_crc32 = text;
  r.main_sum = "0x7F00";
  std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(i));
  r.serial_number = text;
  r.quantity_count = i;
  r.result = i % 37 == 0 ? "校验失败！" : "ok";
  r.result_code = i % 37 == 0 ? 27 : 0;
  r.bytes_sent = 270000;
  r.bytes_received = 4096;
  r.hash = std::string(64, '0');
  return r;
}

void Report(const char* what, double ms, const char* goal = "") {
  std::printf("%-44s %10.2f ms  %s\n", what, ms, goal);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int64_t total = argc > 1 ? std::atoll(argv[1]) : 1000000;
  std::string folder = (std::filesystem::temp_directory_path() / "korvex-bench-records-XXXXXX").string();
  if (!::mkdtemp(folder.data())) return 1;
  int status = 0;
  {
    std::string error;
    auto journal = korvex::StationJournal::Open(folder + "/records.sqlite", error);
    if (!journal) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    korvex::RecordStore& store = journal->Store();

    auto started = Clock::now();
    constexpr int64_t kBatch = 50000;
    std::vector<ProductionRecord> batch;
    for (int64_t i = 0; i < total; i += kBatch) {
      batch.clear();
      for (int64_t j = i; j < std::min(total, i + kBatch); ++j) batch.push_back(Record(j, total));
      if (!store.InsertNew(batch).ok) return 1;
    }
    std::printf("filled %lld records in %.1f s (%.1f MB)\n", static_cast<long long>(total),
                Ms(started) / 1000,
                static_cast<double>(std::filesystem::file_size(folder + "/records.sqlite")) / 1e6);

    // One record as an operation ends: chained, queued and synced to the disk.
    constexpr int kWrites = 200;
    started = Clock::now();
    for (int i = 0; i < kWrites; ++i) {
      ProductionRecord r = Record(total + i, total);
      r.id.clear();
      if (!journal->Write(r).ok) return 1;
    }
    Report("write one record (mean of 200, synced)", Ms(started) / kWrites, "goal < 5 ms");

    std::vector<korvex::SummaryRow> rows;
    started = Clock::now();
    if (!store.Summary({}, rows).empty()) return 1;
    const double summary = Ms(started);
    Report("records --summary (all)", summary, "goal < 1000 ms");
    std::printf("  %zu summary rows\n", rows.size());

    const auto timeQuery = [&](const char* what, const korvex::RecordFilter& filter) {
      int64_t count = 0;
      const auto start = Clock::now();
      store.ForEach(filter, [&](const ProductionRecord&) {
        ++count;
        return true;
      });
      Report(what, Ms(start));
      std::printf("  %lld records\n", static_cast<long long>(count));
    };
    timeQuery("records --serial (one chip)", {.serial = "0x000000000007A120"});
    timeQuery("records --file-crc --since --until (one day)",
              {.since = "2026-12-15", .until = "2026-12-15", .fileCrc = "0x1A2B0003"});
    timeQuery("records --chip --result failed",
              {.chip = "uPD70F3745x", .result = korvex::ResultFilter::Failed});
    started = Clock::now();
    if (!store.Summary({.since = "2026-12-30"}, rows).empty()) return 1;
    Report("records --summary --since (one day)", Ms(started));

    int64_t ok = 0, failed = 0;
    started = Clock::now();
    if (!store.CountSince("2026-12-30", ok, failed).empty()) return 1;
    Report("today's programmed/failed counts", Ms(started));

    std::vector<std::string> problems;
    int64_t checked = 0;
    started = Clock::now();
    store.Verify(problems, checked);
    Report("records --verify (every hash, all stations)", Ms(started));
    status = summary < 1000 ? 0 : 3;
  }
  std::filesystem::remove_all(folder);
  return status;
}
