#pragma once
// A records database on either engine, through Qt SQL: the station's SQLite journal or the
// line's PostgreSQL store. Both hold the same `records` table (one column per record field)
// and the `records_schema` version table, created or migrated when the store is opened; a file
// or database that holds something else is refused and left as it is.
//
// One thread: a store is used on the thread that opened it.
#include <QSqlDatabase>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/production_record.h"
#include "common/record_sink.h"
#include "records/postgres_location.h"
#include "records/record_filter.h"

class QSqlQuery;

namespace korvex {

enum class StoreEngine { SQLite, PostgreSQL };

// One line of `records --summary`: a day (UTC), chip and main file.
struct SummaryRow {
  std::string day;
  std::string chip;
  std::string main_file;
  std::string main_crc32;
  int64_t operations = 0;
  int64_t ok = 0;
};

class RecordStore;

struct StoreOpening {
  std::unique_ptr<RecordStore> store;
  std::string error;  // why it could not be opened, naming the file or server
};

class RecordStore {
 public:
  static StoreOpening OpenSqlite(const std::string& path);
  static StoreOpening OpenPostgres(const PostgresLocation& location);
  ~RecordStore();
  RecordStore(const RecordStore&) = delete;
  RecordStore& operator=(const RecordStore&) = delete;

  StoreEngine Engine() const { return engine_; }
  // The file, or the server's URL without its password.
  const std::string& Location() const { return location_; }

  // Records matching the filter in the order they started (newest first when asked), handed to
  // `visit` one by one until it returns false; "" or the reason the query failed.
  std::string ForEach(const RecordFilter& filter, const std::function<bool(const ProductionRecord&)>& visit,
                      bool newestFirst = false, int64_t limit = 0);
  std::string Summary(const RecordFilter& filter, std::vector<SummaryRow>& rows);
  // Records with the result "ok" and all records since a UTC time (today's counts).
  std::string CountSince(const std::string& since, int64_t& ok, int64_t& failed);
  // Each record changed or removed after it was written, in words; "" or the reason it could
  // not be checked.
  std::string Verify(std::vector<std::string>& problems, int64_t& checked);

  // --- For the journal and the forwarder ---
  QSqlDatabase& Database() { return db_; }
  // Inserts the records in one transaction; records whose id is already there are left alone.
  RecordOutcome InsertNew(const std::vector<ProductionRecord>& records);
  // The SQL of an insert of one record, its values bound in field order.
  static const std::string& InsertStatement();
  // Every column in field order, each name after `prefix` (a table alias such as "r.").
  static std::string SelectColumns(const std::string& prefix = "");
  static ProductionRecord RecordFromRow(const QSqlQuery& query, int firstColumn = 0);
  static void BindRecord(QSqlQuery& query, const ProductionRecord& record);

 private:
  RecordStore(StoreEngine engine, std::string location);
  std::string EnsureSchema();
  std::string EnsureSqliteSchema();
  std::string EnsurePostgresSchema();

  StoreEngine engine_;
  std::string location_;
  QString connection_;
  QSqlDatabase db_;
};

}  // namespace korvex
