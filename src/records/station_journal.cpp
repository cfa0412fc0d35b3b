/*
 * Keeps the station's records in SQLite and passes them on to the line's store. Write does four
 * things in one transaction: it reads the station's last hash, inserts the record, queues its id
 * in records_pending and moves the head in station_heads. ForwardTo later drains that queue
 * through InsertNew, and Waiting counts what is left. The queue rows only point at the records, so
 * a forwarded record stays in the journal.
 */
#include "records/station_journal.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include "records/record_hash.h"

namespace korvex {

namespace {

// Records per transaction on the line's store: one round trip carries many.
constexpr int kForwardBatch = 500;

RecordOutcome Failure(const QSqlQuery& query) {
  return {false, query.lastError().text().trimmed().toStdString()};
}

}  // namespace

std::string NewRecordId() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString(); }

std::unique_ptr<StationJournal> StationJournal::Open(const std::string& path, std::string& error) {
  StoreOpening opening = RecordStore::OpenSqlite(path);
  if (!opening.store) {
    error = opening.error;
    return nullptr;
  }
  return std::unique_ptr<StationJournal>(new StationJournal(std::move(opening.store)));
}

RecordOutcome StationJournal::CheckWritable() {
  QSqlQuery query(store_->Database());
  // Takes the write lock and gives it back: the file is there, writable and not held.
  if (!query.exec("BEGIN IMMEDIATE"))
    return {false, "the records journal cannot be written: " + Failure(query).error};
  // SQLite does not nest transactions: left open, this one would make the next BEGIN on the same
  // connection fail.
  query.exec("ROLLBACK");
  return {};
}

RecordOutcome StationJournal::Write(ProductionRecord& record) {
  if (record.id.empty()) record.id = NewRecordId();
  QSqlDatabase& db = store_->Database();
  QSqlQuery query(db);
  // Each failing step leaves through here, so the record, its queue entry and the chain's head are
  // stored together or not at all.
  const auto fail = [&](const QSqlQuery& failed) {
    RecordOutcome outcome{false, "the record was not written: " + Failure(failed).error};
    QSqlQuery(db).exec("ROLLBACK");
    return outcome;
  };
  // The write lock first: the chain's head is read and moved in the same transaction, even
  // with the window and the command line writing at once.
  if (!query.exec("BEGIN IMMEDIATE")) return fail(query);
  QSqlQuery head(db);
  head.prepare("SELECT hash FROM station_heads WHERE station = ?");
  head.addBindValue(QString::fromStdString(record.station));
  if (!head.exec()) return fail(head);
  // No head row means this is the station's first record, and its prev_hash is empty. Both the id
  // and prev_hash are filled in before RecordHash sees the record.
  record.prev_hash = head.next() ? head.value(0).toString().toStdString() : std::string();
  record.hash = RecordHash(record);

  QSqlQuery insert(db);
  insert.prepare(QString::fromStdString(RecordStore::InsertStatement()));
  RecordStore::BindRecord(insert, record);
  if (!insert.exec()) return fail(insert);
  // The insert can succeed without adding a row. Going on would queue the id again and move the
  // chain's head to a hash that no stored record has.
  if (insert.numRowsAffected() != 1) {
    QSqlQuery(db).exec("ROLLBACK");
    return {false, "the record was not written: its id " + record.id + " is taken"};
  }
  QSqlQuery queue(db);
  queue.prepare("INSERT INTO records_pending (id) VALUES (?)");
  queue.addBindValue(QString::fromStdString(record.id));
  if (!queue.exec()) return fail(queue);
  QSqlQuery move(db);
  // The first record of a station creates its head row; later ones replace the hash in it.
  move.prepare(
      "INSERT INTO station_heads (station, hash) VALUES (?, ?) "
      "ON CONFLICT (station) DO UPDATE SET hash = excluded.hash");
  move.addBindValue(QString::fromStdString(record.station));
  move.addBindValue(QString::fromStdString(record.hash));
  if (!move.exec()) return fail(move);
  if (!query.exec("COMMIT")) return fail(query);
  return {};
}

int64_t StationJournal::Waiting() {
  QSqlQuery query(store_->Database());
  if (!query.exec("SELECT count(*) FROM records_pending") || !query.next()) return -1;
  return query.value(0).toLongLong();
}

RecordOutcome StationJournal::ForwardTo(RecordStore& line) {
  // One batch per pass. With 1200 waiting the passes take 500, 500 and 200, and the short one ends
  // the loop. With exactly 1000, a third pass finds nothing and ends it.
  for (;;) {
    QSqlQuery query(store_->Database());
    query.setForwardOnly(true);
    if (!query.exec(QString("SELECT p.seq, %1 FROM records_pending p JOIN records r ON r.id = p.id "
                            "ORDER BY p.seq LIMIT %2")
                        .arg(QString::fromStdString(RecordStore::SelectColumns("r.")))
                        .arg(kForwardBatch)))
      return Failure(query);
    std::vector<ProductionRecord> batch;
    // Rows come in rising seq, so after the loop this is the highest seq of the batch. It is
    // column 0 of the query, hence the record's own columns start at 1.
    qlonglong lastSeq = 0;
    while (query.next()) {
      lastSeq = query.value(0).toLongLong();
      batch.push_back(RecordStore::RecordFromRow(query, 1));
    }
    // Ends the read before the transfer, so no open SELECT holds a lock on the journal while the
    // line's store is at work.
    query.finish();
    if (batch.empty()) return {};
    if (RecordOutcome sent = line.InsertNew(batch); !sent.ok) return sent;
    QSqlQuery done(store_->Database());
    // Reached only after InsertNew succeeded. If this delete fails, the batch stays queued and is
    // sent again by the next call.
    done.prepare("DELETE FROM records_pending WHERE seq <= ?");
    done.addBindValue(lastSeq);
    if (!done.exec()) return Failure(done);
    if (batch.size() < static_cast<size_t>(kForwardBatch)) return {};
  }
}

}  // namespace korvex
