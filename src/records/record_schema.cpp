#include "records/record_schema.h"

#include "common/production_record.h"
#include "records/record_store.h"

namespace korvex {

namespace {

// Texts compare byte by byte on both engines, so time bounds and summaries agree.
QString ColumnType(StoreEngine engine, FieldKind kind) {
  const bool postgres = engine == StoreEngine::PostgreSQL;
  if (kind == FieldKind::Integer) return postgres ? "BIGINT" : "INTEGER";
  return postgres ? "TEXT COLLATE \"C\" NOT NULL DEFAULT ''" : "TEXT NOT NULL DEFAULT ''";
}

QString RecordsTable(StoreEngine engine) {
  QStringList columns;
  for (const RecordField& field : kRecordFields) {
    QString column = QString::fromUtf8(field.name.data(), static_cast<qsizetype>(field.name.size())) + " " +
                     ColumnType(engine, field.kind);
    if (field.text == &ProductionRecord::id) column += " PRIMARY KEY";
    columns << column;
  }
  return "CREATE TABLE records (" + columns.join(", ") + ")";
}

}  // namespace

QStringList SchemaStep(StoreEngine engine, int version) {
  if (version != 1) return {};
  QStringList statements = {
      RecordsTable(engine),
      "CREATE INDEX records_started_at ON records (started_at)",
      "CREATE INDEX records_chip ON records (chip, started_at)",
      "CREATE INDEX records_serial ON records (serial_number)",
      "CREATE INDEX records_main_crc32 ON records (main_crc32)",
      "CREATE INDEX records_station ON records (station, started_at)",
      "CREATE INDEX records_gang ON records (gang_id)",
      // Covers the summary: its groups in index order, no table read.
      "CREATE INDEX records_summary ON records ((substr(started_at, 1, 10)), chip, main_file, main_crc32, "
      "result)",
      "CREATE TABLE records_schema (version INTEGER NOT NULL)",
      "INSERT INTO records_schema (version) VALUES (0)",
  };
  // The journal's own bookkeeping: the records not yet forwarded to the line's store, and the
  // hash of each station's last record.
  if (engine == StoreEngine::SQLite)
    statements
        << "CREATE TABLE records_pending (seq INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL UNIQUE)"
        << "CREATE TABLE station_heads (station TEXT PRIMARY KEY, hash TEXT NOT NULL)";
  return statements;
}

}  // namespace korvex
