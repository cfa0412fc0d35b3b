// One suite, both engines: the station's SQLite journal read directly, and the line's
// PostgreSQL store (a real server this program starts) fed through the journal's forwarding.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QVariant>
#include <thread>

#include "fakes/temp_dir.h"
#include "postgres_server.h"
#include "record_samples.h"
#include "records/line_forwarder.h"
#include "records/record_store.h"
#include "records/station_journal.h"

namespace korvex {
namespace {

using testing::kOperations;
using testing::PostgresServer;
using testing::SampleRecord;
using testing::TempDir;

// gtest appends this to the test names, where just letters, digits and underscores are allowed.
std::string Name(const ::testing::TestParamInfo<StoreEngine>& info) {
  return info.param == StoreEngine::SQLite ? "SQLite" : "PostgreSQL";
}

// Runs each test against one engine. Records enter through the journal in both cases; for
// PostgreSQL they are then forwarded, and the checks read the line's store instead of the journal.
class StoreContract : public ::testing::TestWithParam<StoreEngine> {
 protected:
  void SetUp() override {
    if (Postgres()) {
      PostgresServer& server = PostgresServer::Shared();
      ASSERT_EQ(server.Error(), "");
      url_ = server.NewDatabase();
      // NewDatabase returns a URL even when the creation failed, so its error has to be read
      // separately.
      ASSERT_EQ(server.Error(), "");
    }
    OpenStores();
  }

  // Kept apart from SetUp so that a test can close the stores and open the same file and database
  // again; url_ must be set before for PostgreSQL.
  void OpenStores() {
    journal_ = OpenJournal(dir_.Path("records.sqlite"));
    ASSERT_TRUE(journal_);
    if (Postgres()) {
      std::string error;
      const auto location = ParsePostgresUrl(url_, error);
      ASSERT_TRUE(location) << error;
      forwarder_.emplace(*location);
      // Opened apart from the forwarder, so the tests read what has really arrived in the server's
      // database.
      StoreOpening opening = RecordStore::OpenPostgres(*location);
      ASSERT_TRUE(opening.store) << opening.error;
      line_ = std::move(opening.store);
    }
  }

  bool Postgres() const { return GetParam() == StoreEngine::PostgreSQL; }

  // Static and independent of the fixture's members, so the station threads can open journals of
  // their own with it. A failed open is reported and gives null.
  static std::unique_ptr<StationJournal> OpenJournal(const std::string& path) {
    std::string error;
    auto journal = StationJournal::Open(path, error);
    EXPECT_TRUE(journal) << error;
    return journal;
  }

  // The store under test: the line's when the engine is PostgreSQL.
  RecordStore& Store() { return Postgres() ? *line_ : journal_->Store(); }

  // Takes a reference because the journal fills in id, prev_hash and hash, and the tests compare
  // against the completed record. Forwarding follows at once, so Store() can see the record on
  // either engine when this returns.
  void Write(ProductionRecord& record) {
    ASSERT_TRUE(journal_->Write(record).ok);
    if (Postgres()) {
      const RecordOutcome forwarded = forwarder_->Forward(*journal_, true);
      ASSERT_TRUE(forwarded.ok) << forwarded.error;
    }
  }

  std::vector<ProductionRecord> All(const RecordFilter& filter = {}) {
    std::vector<ProductionRecord> records;
    // ForEach returns an error text, with "" for success, and hands over the records one at a
    // time.
    EXPECT_EQ(Store().ForEach(filter,
                              [&](const ProductionRecord& r) {
                                records.push_back(r);
                                return true;
                              }),
              "");
    return records;
  }

  int64_t CountOf(const std::string& id) {
    QSqlQuery query(Store().Database());
    query.prepare("SELECT count(*) FROM records WHERE id = ?");
    query.addBindValue(QString::fromStdString(id));
    EXPECT_TRUE(query.exec() && query.next());
    return query.value(0).toLongLong();
  }

  // Plain SQL that goes around the store, so nothing brings the hash into line with the changed
  // fields. The statement must have one placeholder, for the id.
  void Change(const std::string& sql, const std::string& id) {
    QSqlQuery query(Store().Database());
    ASSERT_TRUE(query.prepare(QString::fromStdString(sql)));
    query.addBindValue(QString::fromStdString(id));
    ASSERT_TRUE(query.exec());
  }

  // Declared first and therefore destroyed last, after the journal that keeps a file open in it.
  TempDir dir_;
  std::string url_;
  std::unique_ptr<StationJournal> journal_;
  std::optional<LineForwarder> forwarder_;
  std::unique_ptr<RecordStore> line_;
};

TEST_P(StoreContract, EveryOperationsRecordReadsBackWhole) {
  std::vector<ProductionRecord> written;
  int minute = 0;
  // The growing minute gives each record its own start time and duration, so a mix-up between two
  // of them cannot go unnoticed.
  for (const char* operation : kOperations) {
    ProductionRecord record = SampleRecord(operation, minute++);
    Write(record);
    EXPECT_EQ(record.id.size(), 36u);
    EXPECT_EQ(record.hash.size(), 64u);
    // Each record carries the hash of the one before it, and the first carries an empty text.
    // Verify relies on this chain to notice a removal.
    EXPECT_EQ(record.prev_hash, written.empty() ? "" : written.back().hash) << operation;
    written.push_back(record);
  }
  EXPECT_EQ(All(), written);
}

TEST_P(StoreContract, FailedAndTimedOutRunsKeepTheirResultsAndTexts) {
  ProductionRecord failed = SampleRecord("verify", 1);
  failed.result = "校验失败！";
  failed.result_code = 0x1B;
  // A comma, quotes and a line break, which must come back unchanged from either engine.
  failed.main_file = "/srv/line 3/app, \"final\"\nv2.hex";
  ProductionRecord timedOut = SampleRecord("auto", 2);
  timedOut.result = "操作超时！";
  // Without an answer there is no code; it must read back as unset, not as 0.
  timedOut.result_code.reset();
  timedOut.bytes_received = 0;
  ProductionRecord ok = SampleRecord("auto", 3);
  for (ProductionRecord* record : {&failed, &timedOut, &ok}) Write(*record);

  // Failed covers any result other than "ok", whether or not a code came with it, in the order of
  // writing.
  EXPECT_EQ(All({.result = ResultFilter::Failed}), (std::vector{failed, timedOut}));
  EXPECT_EQ(All({.result = ResultFilter::Ok}), (std::vector{ok}));
}

TEST_P(StoreContract, FiltersSelectByTimeChipSerialCrcStationAndGang) {
  // The first two records lie one millisecond apart on either side of midnight, to test the edge
  // of a day.
  ProductionRecord a = SampleRecord("auto", 0, "2026-12-30T23:59:59.999Z");
  ProductionRecord b = SampleRecord("auto", 0, "2026-12-31T00:00:00.000Z");
  b.chip = "R5F64189";
  b.serial_number = "0x00000042";
  ProductionRecord c = SampleRecord("program", 0, "2026-12-31T10:15:00.000Z");
  c.main_crc32 = "0x0BADF00D";
  c.station = "line3-b";
  c.gang_id = "gang-7";
  c.slot = "left";
  ProductionRecord d = SampleRecord("verify", 0, "2027-01-01T00:00:00.000Z");
  for (ProductionRecord* record : {&a, &b, &c, &d}) Write(*record);

  // Since includes its own instant. Until covers the whole span it names: "2026-12-31" still takes
  // c at 10:15 but not d at midnight of the next day, and "2026-12-31T10:15" takes c at
  // 10:15:00.000. Several conditions must hold together, which is why chip and station select a
  // and d but not b or c.
  const struct {
    RecordFilter filter;
    std::vector<ProductionRecord> expected;
  } kCases[] = {
      {{.since = "2026-12-31"}, {b, c, d}},
      {{.until = "2026-12-31"}, {a, b, c}},
      {{.since = "2026-12-31", .until = "2026-12-31"}, {b, c}},
      {{.since = "2026-12-31T10:15:00.000Z", .until = "2026-12-31T10:15"}, {c}},
      {{.until = "2026-12-30T23:59:59.999Z"}, {a}},
      {{.chip = "R5F64189"}, {b}},
      {{.serial = "0x00000042"}, {b}},
      {{.fileCrc = "0x0BADF00D"}, {c}},
      {{.station = "line3-b"}, {c}},
      {{.chip = "uPD70F3746x", .station = "line3-a"}, {a, d}},
      {{.gang = "gang-7"}, {c}},
  };
  for (const auto& test : kCases) {
    const std::vector<ProductionRecord> found = All(test.filter);
    // Fatal, because the loop below indexes the expected list by the position in the found one.
    ASSERT_EQ(found.size(), test.expected.size()) << test.filter.since << " " << test.filter.until;
    for (size_t i = 0; i < found.size(); ++i) EXPECT_EQ(found[i], test.expected[i]);
  }
}

TEST_P(StoreContract, SummaryCountsAndYieldPerDayChipAndFile) {
  // The first two runs share day, chip and file, so they fall into one row with 2 operations and 1
  // ok. Another chip or another day opens a new row.
  const struct {
    const char* startedAt;
    const char* chip;
    const char* result;
  } kRuns[] = {
      {"2026-12-30T08:00:00.000Z", "uPD70F3746x", "ok"},
      {"2026-12-30T09:00:00.000Z", "uPD70F3746x", "校验失败！"},
      {"2026-12-30T10:00:00.000Z", "R5F64189", "ok"},
      {"2026-12-31T08:00:00.000Z", "uPD70F3746x", "ok"},
  };
  for (const auto& run : kRuns) {
    ProductionRecord record = SampleRecord("auto", 0, run.startedAt);
    record.chip = run.chip;
    record.result = run.result;
    Write(record);
  }
  std::vector<SummaryRow> rows;
  ASSERT_EQ(Store().Summary({}, rows), "");
  const ProductionRecord sample = SampleRecord("auto", 0);
  const auto row = [&](const char* day, const char* chip, int64_t operations, int64_t ok) {
    return SummaryRow{day, chip, sample.main_file, sample.main_crc32, operations, ok};
  };
  // Rows come sorted by day and then by chip: "R5F64189" stands before "uPD70F3746x" because
  // capital letters sort before small ones.
  const std::vector<SummaryRow> expected = {row("2026-12-30", "R5F64189", 1, 1),
                                            row("2026-12-30", "uPD70F3746x", 2, 1),
                                            row("2026-12-31", "uPD70F3746x", 1, 1)};
  ASSERT_EQ(rows.size(), expected.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].day, expected[i].day);
    EXPECT_EQ(rows[i].chip, expected[i].chip);
    EXPECT_EQ(rows[i].main_file, expected[i].main_file);
    EXPECT_EQ(rows[i].operations, expected[i].operations);
    EXPECT_EQ(rows[i].ok, expected[i].ok);
  }
}

TEST_P(StoreContract, VerifyNamesAChangedAndARemovedRecord) {
  std::vector<ProductionRecord> records;
  for (int i = 0; i < 5; ++i) {
    // Stored first and then written through back(), so the vector keeps the id that Change needs
    // below.
    records.push_back(SampleRecord("auto", i));
    Write(records.back());
  }
  std::vector<std::string> problems;
  int64_t checked = 0;
  ASSERT_EQ(Store().Verify(problems, checked), "");
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(checked, 5);

  // The result was "ok" already, so the CRC going from 0x1A2B3C4D to 0x00000000 is what breaks the
  // hash.
  Change("UPDATE records SET result = 'ok', main_crc32 = '0x00000000' WHERE id = ?", records[1].id);
  Change("DELETE FROM records WHERE id = ?", records[3].id);
  ASSERT_EQ(Store().Verify(problems, checked), "");
  // One problem per interference. Record 2 is not reported although it follows the changed one,
  // since the stored hash it points to was left alone.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find(records[1].id), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("changed"), std::string::npos) << problems[0];
  // The removed record shows as the gap before the one that followed it.
  EXPECT_NE(problems[1].find(records[4].id), std::string::npos) << problems[1];
}

TEST_P(StoreContract, TwoStationsWritingAtOnceKeepEveryRecordAndTheirChains) {
  constexpr int kEach = 40;
  // SQLite: two stations sharing one journal file; PostgreSQL: two stations, each with its own
  // journal, forwarding to the same server.
  const auto station = [&](const std::string& name, const std::string& journalPath) {
    auto journal = OpenJournal(journalPath);
    std::optional<LineForwarder> forwarder;
    if (Postgres()) {
      std::string error;
      // OpenStores has already parsed this same URL with success, so the result is used directly.
      forwarder.emplace(*ParsePostgresUrl(url_, error));
    }
    for (int i = 0; i < kEach; ++i) {
      ProductionRecord record = SampleRecord("auto", i);
      record.station = name;
      EXPECT_TRUE(journal->Write(record).ok);
      if (forwarder) {
        EXPECT_TRUE(forwarder->Forward(*journal, true).ok);
      }
    }
  };
  // For SQLite both threads write to the file that journal_ has open, so Store() reads their
  // records. For PostgreSQL the journals are separate and the records meet in the database behind
  // url_.
  std::thread first(station, "station-1", dir_.Path(Postgres() ? "one.sqlite" : "records.sqlite"));
  std::thread second(station, "station-2", dir_.Path(Postgres() ? "two.sqlite" : "records.sqlite"));
  first.join();
  second.join();

  EXPECT_EQ(All({.station = "station-1"}).size(), size_t{kEach});
  EXPECT_EQ(All({.station = "station-2"}).size(), size_t{kEach});
  std::vector<std::string> problems;
  int64_t checked = 0;
  ASSERT_EQ(Store().Verify(problems, checked), "");
  // gtest evaluates the message just when the check fails, and then there is a first problem to
  // show.
  EXPECT_TRUE(problems.empty()) << problems.front();
  // 40 records from each station, 80 together, with each chain intact however the writes
  // interleaved.
  EXPECT_EQ(checked, 2 * kEach);
}

TEST_P(StoreContract, ReopeningKeepsTheSchemaAndTheRecords) {
  ProductionRecord record = SampleRecord("erase", 0);
  Write(record);
  // Both stores are closed before they are opened again; the old forwarder is replaced by emplace
  // in OpenStores.
  journal_.reset();
  line_.reset();
  OpenStores();
  EXPECT_EQ(All(), (std::vector{record}));
  QSqlQuery query(Store().Database());
  ASSERT_TRUE(query.exec("SELECT version FROM records_schema"));
  ASSERT_TRUE(query.next());
  EXPECT_EQ(query.value(0).toInt(), 1);
  // There must be a single version row: a second one would mean that reopening had set up the
  // schema again.
  EXPECT_FALSE(query.next());
}

// Runs the whole suite once per engine; the PostgreSQL half needs the server programs installed on
// the machine.
INSTANTIATE_TEST_SUITE_P(Engines, StoreContract,
                         ::testing::Values(StoreEngine::SQLite, StoreEngine::PostgreSQL), Name);

}  // namespace
}  // namespace korvex
