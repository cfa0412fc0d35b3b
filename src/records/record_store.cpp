/*
 * Opens a records database through Qt SQL, brings its schema up to date and then inserts, lists,
 * counts and verifies records. The two open functions are the only way to a store: each makes a
 * named connection, opens it and runs EnsureSchema, and hands the store out only when all of that
 * worked. Reading and writing both walk kRecordFields, so the column list, the placeholders, the
 * bound values and the row decoding share one order. Errors come back as text, with an empty
 * string for success in the functions that return a string.
 */
#include "records/record_store.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <atomic>
#include <map>
#include <set>

#include "records/record_hash.h"
#include "records/record_schema.h"

namespace korvex {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

std::string ErrorText(const QSqlError& error) { return error.text().trimmed().toStdString(); }

// Runs one statement; "" or its error.
std::string Exec(QSqlDatabase& db, const QString& sql) {
  QSqlQuery query(db);
  if (query.exec(sql)) return {};
  return ErrorText(query.lastError());
}

// The SQL condition and its values for a filter.
struct Where {
  // Empty when nothing is filtered; otherwise it starts with " WHERE ", ready to be appended after
  // the table name.
  QString sql;
  QVariantList values;
};

Where WhereOf(const RecordFilter& filter) {
  QStringList terms;
  Where where;
  // Term and value are added together, because the placeholders are positional: the nth value must
  // belong to the nth question mark.
  const auto add = [&](const char* term, const std::string& value) {
    terms << term;
    where.values << Q(value);
  };
  if (!filter.since.empty()) add("started_at >= ?", filter.since);
  // Everything the bound names, to its last digit: '~' sorts after every character of a time.
  if (!filter.until.empty()) add("started_at < ?", filter.until + "~");
  if (!filter.chip.empty()) add("chip = ?", filter.chip);
  if (!filter.serial.empty()) add("serial_number = ?", filter.serial);
  if (!filter.fileCrc.empty()) add("main_crc32 = ?", filter.fileCrc);
  if (!filter.station.empty()) add("station = ?", filter.station);
  if (!filter.gang.empty()) add("gang_id = ?", filter.gang);
  if (filter.result == ResultFilter::Ok) terms << "result = 'ok'";
  // Whatever is not exactly 'ok' counts as failed, the same split Summary and CountSince make.
  if (filter.result == ResultFilter::Failed) terms << "result <> 'ok'";
  if (!terms.isEmpty()) where.sql = " WHERE " + terms.join(" AND ");
  return where;
}

bool Prepare(QSqlQuery& query, const QString& sql, const QVariantList& values) {
  // Has to be set before the query runs. Rows are then read once from first to last, and Qt need
  // not cache them for moving back.
  query.setForwardOnly(true);
  if (!query.prepare(sql)) return false;
  for (const QVariant& value : values) query.addBindValue(value);
  return true;
}

QString NextConnectionName() {
  // Qt keeps connections in one table for the whole process, and adding a name twice replaces the
  // earlier connection. The counter gives each store its own name, and being atomic it does so for
  // stores opened on different threads too.
  static std::atomic<int> counter{0};
  return QString("korvex-records-%1").arg(++counter);
}

}  // namespace

RecordStore::RecordStore(StoreEngine engine, std::string location)
    : engine_(engine), location_(std::move(location)), connection_(NextConnectionName()) {}

RecordStore::~RecordStore() {
  db_.close();
  // The handle must let go of the connection before removeDatabase, or Qt still counts it as in
  // use. For the same reason no query on this store may outlive it.
  db_ = QSqlDatabase();
  QSqlDatabase::removeDatabase(connection_);
}

StoreOpening RecordStore::OpenSqlite(const std::string& path) {
  // The constructor is private, so make_unique can't be used. From here on an early return
  // destroys the store, and its destructor closes and removes the connection.
  std::unique_ptr<RecordStore> store(new RecordStore(StoreEngine::SQLite, path));
  store->db_ = QSqlDatabase::addDatabase("QSQLITE", store->connection_);
  if (!store->db_.isValid()) return {nullptr, "Qt SQL has no SQLite driver (install libqt6sql6-sqlite)"};
  store->db_.setDatabaseName(Q(path));
  // Two programs of one station (window and command line) take turns at the file.
  store->db_.setConnectOptions("QSQLITE_BUSY_TIMEOUT=10000");
  if (!store->db_.open())
    return {nullptr, "cannot open the records store " + path + ": " + ErrorText(store->db_.lastError())};
  if (std::string error = store->EnsureSchema(); !error.empty()) return {nullptr, error};
  return {std::move(store), {}};
}

StoreOpening RecordStore::OpenPostgres(const PostgresLocation& location) {
  // The display form becomes the store's location, which later messages quote, so the password
  // stays out of them.
  std::unique_ptr<RecordStore> store(new RecordStore(StoreEngine::PostgreSQL, location.display));
  store->db_ = QSqlDatabase::addDatabase("QPSQL", store->connection_);
  if (!store->db_.isValid()) return {nullptr, "Qt SQL has no PostgreSQL driver (install libqt6sql6-psql)"};
  store->db_.setHostName(Q(location.host));
  // Port 0 is left unset, so the driver's default applies.
  if (location.port) store->db_.setPort(location.port);
  store->db_.setDatabaseName(Q(location.database));
  store->db_.setUserName(Q(location.user));
  // Empty: libpq finds it in PGPASSWORD or the password file.
  store->db_.setPassword(Q(location.password));
  store->db_.setConnectOptions(Q(location.options));
  if (!store->db_.open())
    return {nullptr,
            "cannot reach the records server " + location.display + ": " + ErrorText(store->db_.lastError())};
  if (std::string error = store->EnsureSchema(); !error.empty()) return {nullptr, error};
  return {std::move(store), {}};
}

std::string RecordStore::EnsureSchema() {
  return engine_ == StoreEngine::SQLite ? EnsureSqliteSchema() : EnsurePostgresSchema();
}

// The file is looked at before anything is written to it: a damaged file, another program's
// database or a newer schema is refused untouched.
std::string RecordStore::EnsureSqliteSchema() {
  // Refusals start with the location; the end of this function relies on that to tell them from
  // plain SQL errors.
  const auto refuse = [this](const std::string& why) {
    return location_ + " is not a records store (" + why + "); it was left as it is";
  };
  // The schema version, 0 for an empty file; an error text when the file is not ours.
  const auto inspect = [&](int& version) -> std::string {
    version = 0;
    QSqlQuery query(db_);
    if (!query.exec("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"))
      return refuse(ErrorText(query.lastError()));
    std::set<std::string> names;
    while (query.next()) names.insert(query.value(0).toString().toStdString());
    query.finish();
    // No tables at all means a new file: version 0, to be set up by the steps below.
    if (names.empty()) return {};
    if (!names.contains("records_schema")) return refuse("it holds another program's tables");
    if (!query.exec("SELECT version FROM records_schema") || !query.next())
      return refuse("its version table is damaged");
    version = query.value(0).toInt();
    query.finish();
    if (version > kRecordSchemaVersion)
      return location_ + " was written by a newer version of this program (records schema " +
             std::to_string(version) + "); it was left as it is";
    return {};
  };
  int version = 0;
  if (std::string error = inspect(version); !error.empty()) return error;

  {
    QSqlQuery mode(db_);
    if (!mode.exec("PRAGMA journal_mode = WAL") || !mode.next() || mode.value(0).toString() != "wal")
      return "cannot put the records store " + location_ + " into WAL mode: " + ErrorText(mode.lastError());
  }
  // Every commit reaches the disk before it returns: a record written survives a power cut.
  if (std::string error = Exec(db_, "PRAGMA synchronous = FULL"); !error.empty()) return error;
  // The synchronous setting belongs to the connection, not the file, so it is made above on each
  // opening, even when the schema is current and nothing else is left to do.
  if (version == kRecordSchemaVersion) return {};

  // IMMEDIATE takes the write lock at once. What the second look finds can then not be changed by
  // another program before the commit.
  if (std::string error = Exec(db_, "BEGIN IMMEDIATE"); !error.empty())
    return "cannot write the records store " + location_ + ": " + error;
  // Another program of the station may have set it up meanwhile.
  std::string error = inspect(version);
  // A new file has version 0, so step 1 runs: its statements create the version table holding 0,
  // and the update then sets it to 1. If another program got there first, the version is already
  // 1, the loop is skipped and the commit ends an empty transaction.
  for (int step = version + 1; error.empty() && step <= kRecordSchemaVersion; ++step) {
    for (const QString& sql : SchemaStep(engine_, step))
      if (error.empty()) error = Exec(db_, sql);
    if (error.empty()) error = Exec(db_, QString("UPDATE records_schema SET version = %1").arg(step));
  }
  if (error.empty()) error = Exec(db_, "COMMIT");
  if (!error.empty()) {
    // Schema changes are part of the transaction in SQLite, so a step that failed halfway leaves
    // no tables behind.
    Exec(db_, "ROLLBACK");
    return error.starts_with(location_) ? error
                                        : "cannot set up the records store " + location_ + ": " + error;
  }
  return {};
}

std::string RecordStore::EnsurePostgresSchema() {
  // From here each stage runs only while `error` is empty, so the first failure is the one
  // reported and everything ends in the single rollback below.
  std::string error = db_.transaction() ? "" : ErrorText(db_.lastError());
  // Stations that open a new server at once create the schema once.
  if (error.empty()) error = Exec(db_, "SELECT pg_advisory_xact_lock(715)");
  int version = 0;
  if (error.empty()) {
    QSqlQuery query(db_);
    // to_regclass gives NULL for a table that doesn't exist, where naming it directly would be an
    // error and spoil the transaction. The version table is tested first: `records` counts as
    // foreign only without it.
    if (!query.exec("SELECT to_regclass('records') IS NOT NULL, to_regclass('records_schema') IS NOT NULL") ||
        !query.next()) {
      error = ErrorText(query.lastError());
    } else if (query.value(1).toBool()) {
      QSqlQuery read(db_);
      if (read.exec("SELECT version FROM records_schema") && read.next())
        version = read.value(0).toInt();
      else
        error = "its version table is damaged";
    } else if (query.value(0).toBool()) {
      error = "a table named records that is not ours is there; it was left as it is";
    }
  }
  if (error.empty() && version > kRecordSchemaVersion)
    error = "written by a newer version of this program (records schema " + std::to_string(version) + ")";
  for (int step = version + 1; error.empty() && step <= kRecordSchemaVersion; ++step) {
    for (const QString& sql : SchemaStep(engine_, step))
      if (error.empty()) error = Exec(db_, sql);
    if (error.empty()) error = Exec(db_, QString("UPDATE records_schema SET version = %1").arg(step));
  }
  // Also needed when no step ran: the advisory lock is held until the transaction ends, and other
  // stations wait for it.
  if (error.empty() && !db_.commit()) error = ErrorText(db_.lastError());
  if (!error.empty()) {
    db_.rollback();
    return "the records server " + location_ + " cannot hold the records: " + error;
  }
  return {};
}

// This order is the one RecordFromRow reads by. With the prefix "r." each name becomes "r.name",
// for queries that join other tables.
std::string RecordStore::SelectColumns(const std::string& prefix) {
  std::string text;
  for (const RecordField& field : kRecordFields) {
    if (!text.empty()) text += ", ";
    text += prefix;
    text += field.name;
  }
  return text;
}

const std::string& RecordStore::InsertStatement() {
  // Built on the first call and kept. Three fields would give the marks "?, ?, ?". The conflict
  // clause turns the insert of a known id into a no-op, so the same records can be sent again.
  static const std::string sql = [] {
    std::string marks;
    for (size_t i = 0; i < std::size(kRecordFields); ++i) marks += i ? ", ?" : "?";
    return "INSERT INTO records (" + SelectColumns() + ") VALUES (" + marks + ") ON CONFLICT (id) DO NOTHING";
  }();
  return sql;
}

void RecordStore::BindRecord(QSqlQuery& query, const ProductionRecord& record) {
  for (const RecordField& field : kRecordFields) {
    if (field.kind == FieldKind::Text) {
      query.addBindValue(Q(record.*field.text));
    } else {
      const std::optional<int64_t>& number = record.*field.number;
      // An unused number is bound as a typed NULL, not as 0. RecordHash writes the two
      // differently, so mixing them up would make Verify report the record as changed.
      query.addBindValue(number ? QVariant(static_cast<qlonglong>(*number))
                                : QVariant(QMetaType::fromType<qlonglong>()));
    }
  }
}

// The query must have selected the columns of SelectColumns side by side, beginning at
// `firstColumn`. A NULL number stays empty in the record, the reverse of BindRecord.
ProductionRecord RecordStore::RecordFromRow(const QSqlQuery& query, int firstColumn) {
  ProductionRecord record;
  int column = firstColumn;
  for (const RecordField& field : kRecordFields) {
    const QVariant value = query.value(column++);
    if (field.kind == FieldKind::Text)
      record.*field.text = value.toString().toStdString();
    else if (!value.isNull())
      record.*field.number = value.toLongLong();
  }
  return record;
}

// All or nothing: one failing record rolls back those before it. The statement is prepared once,
// and each exec starts the positional binding afresh for the next record.
RecordOutcome RecordStore::InsertNew(const std::vector<ProductionRecord>& records) {
  if (!db_.transaction()) return {false, ErrorText(db_.lastError())};
  QSqlQuery query(db_);
  if (!query.prepare(Q(InsertStatement()))) {
    // The text is taken before the rollback, which may set an error of its own.
    const std::string error = ErrorText(query.lastError());
    db_.rollback();
    return {false, error};
  }
  for (const ProductionRecord& record : records) {
    BindRecord(query, record);
    if (!query.exec()) {
      const std::string error = ErrorText(query.lastError());
      db_.rollback();
      return {false, error};
    }
  }
  if (!db_.commit()) {
    const std::string error = ErrorText(db_.lastError());
    db_.rollback();
    return {false, error};
  }
  return {};
}

std::string RecordStore::ForEach(const RecordFilter& filter,
                                 const std::function<bool(const ProductionRecord&)>& visit, bool newestFirst,
                                 int64_t limit) {
  const Where where = WhereOf(filter);
  // The id settles the order of records with the same start time, so repeated queries list them
  // alike. With newestFirst and a limit of 20, the 20 latest records come, latest first.
  QString sql = "SELECT " + Q(SelectColumns()) + " FROM records" + where.sql +
                (newestFirst ? " ORDER BY started_at DESC, id DESC" : " ORDER BY started_at, id");
  // Zero or a negative limit means no limit.
  if (limit > 0) sql += QString(" LIMIT %1").arg(limit);
  QSqlQuery query(db_);
  if (!Prepare(query, sql, where.values) || !query.exec()) return ErrorText(query.lastError());
  while (query.next())
    if (!visit(RecordFromRow(query))) break;
  // next() returns false both at the end and on a failure, and only the error tells them apart.
  // Stopping early through `visit` is no error.
  return query.lastError().isValid() ? ErrorText(query.lastError()) : std::string();
}

std::string RecordStore::Summary(const RecordFilter& filter, std::vector<SummaryRow>& rows) {
  // The day terms are appended after the filter's own, with their values last, so the positional
  // order holds. They drop no further record: a start at or after 2026-12-31T09 has a day of at
  // least 2026-12-31.
  Where where = WhereOf(filter);
  // The days the time bounds imply, said in the summary index's own terms, so that a range of
  // days is read from the index instead of the whole of it.
  const auto day = [&](const std::string& bound, const char* term) {
    if (bound.empty()) return;
    where.sql += QString(where.sql.isEmpty() ? " WHERE " : " AND ") + term;
    where.values << Q(bound.substr(0, 10));
  };
  day(filter.since, "substr(started_at, 1, 10) >= ?");
  day(filter.until, "substr(started_at, 1, 10) <= ?");
  const QString sql =
      "SELECT substr(started_at, 1, 10) AS day, chip, main_file, main_crc32, count(*), "
      "sum(CASE WHEN result = 'ok' THEN 1 ELSE 0 END) FROM records" +
      where.sql +
      " GROUP BY substr(started_at, 1, 10), chip, main_file, main_crc32"
      " ORDER BY substr(started_at, 1, 10), chip, main_file, main_crc32";
  QSqlQuery query(db_);
  if (!Prepare(query, sql, where.values) || !query.exec()) return ErrorText(query.lastError());
  // Cleared only once the query has run, so on an error above the caller's rows are unchanged.
  rows.clear();
  while (query.next())
    rows.push_back({query.value(0).toString().toStdString(), query.value(1).toString().toStdString(),
                    query.value(2).toString().toStdString(), query.value(3).toString().toStdString(),
                    query.value(4).toLongLong(), query.value(5).toLongLong()});
  return {};
}

std::string RecordStore::CountSince(const std::string& since, int64_t& ok, int64_t& failed) {
  QSqlQuery query(db_);
  if (!Prepare(query,
               "SELECT sum(CASE WHEN result = 'ok' THEN 1 ELSE 0 END), sum(CASE WHEN result = 'ok' THEN 0 "
               "ELSE 1 END) "
               "FROM records WHERE started_at >= ?",
               {Q(since)}) ||
      !query.exec() || !query.next())
    return ErrorText(query.lastError());
  // Over no rows SQL's sum is NULL, which toLongLong turns into 0.
  ok = query.value(0).toLongLong();
  failed = query.value(1).toLongLong();
  return {};
}

// Findings go into `problems`; the returned text is only for a check that could not be carried
// out. The sort by station brings each chain together, so only one station's hashes are held at a
// time.
std::string RecordStore::Verify(std::vector<std::string>& problems, int64_t& checked) {
  problems.clear();
  checked = 0;
  QSqlQuery query(db_);
  query.setForwardOnly(true);
  if (!query.exec("SELECT " + Q(SelectColumns()) + " FROM records ORDER BY station, started_at, id"))
    return ErrorText(query.lastError());
  // Per station: the hashes its records carry, and what each record says came before it.
  struct Link {
    std::string id;
    std::string prevHash;
  };
  std::string station;
  std::set<std::string> hashes;
  std::vector<Link> links;
  // Runs when all records of a station are read, so a link is found whatever the order of start
  // times. With A, B and C in a chain, removing B leaves C naming a hash nobody carries, and C is
  // reported.
  const auto checkLinks = [&] {
    std::map<std::string, std::string> follower;  // prev_hash -> the record that follows it
    for (const Link& link : links) {
      if (!link.prevHash.empty() && !hashes.contains(link.prevHash))
        problems.push_back("record " + link.id + ": the record before it on station " + station +
                           " is missing or was changed");
      // A chain has one follower per record. Two records with an empty prev_hash clash here as
      // well, since a station has only one first record.
      const auto [it, fresh] = follower.emplace(link.prevHash, link.id);
      if (!fresh)
        problems.push_back("record " + link.id + ": follows the same record as " + it->second +
                           " on station " + station + " (one of them was added)");
    }
    hashes.clear();
    links.clear();
  };
  while (query.next()) {
    const ProductionRecord record = RecordFromRow(query);
    if (record.station != station) {
      checkLinks();
      station = record.station;
    }
    ++checked;
    // The hash is computed anew from the fields, while the links use the stored one. A record with
    // an edited field is thus reported itself, without its follower being blamed.
    if (RecordHash(record) != record.hash)
      problems.push_back("record " + record.id + ": its fields were changed after it was written");
    hashes.insert(record.hash);
    links.push_back({record.id, record.prev_hash});
  }
  // Comes before the last checkLinks: after a broken read the station's hashes would be
  // incomplete, and sound links would look missing.
  if (query.lastError().isValid()) return ErrorText(query.lastError());
  // The loop checks a station only when the next one begins, so the last is still open here.
  checkLinks();

  if (engine_ == StoreEngine::SQLite) {
    // The journal knows each station's newest record: removing it shows too.
    QSqlQuery heads(db_);
    if (!heads.exec("SELECT station, hash FROM station_heads WHERE hash NOT IN (SELECT hash FROM records)"))
      return ErrorText(heads.lastError());
    while (heads.next())
      problems.push_back("station " + heads.value(0).toString().toStdString() +
                         ": its newest record is missing or was changed");
  }
  return {};
}

}  // namespace korvex
