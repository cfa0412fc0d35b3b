#pragma once
// The station's journal: every record is written here first, in one SQLite transaction that
// also chains it to the station's previous record and queues it for the line's store.
#include <memory>
#include <string>

#include "common/record_sink.h"
#include "records/record_store.h"

namespace korvex {

class StationJournal : public RecordSink {
 public:
  // The journal in `path` (created when missing), or the reason it cannot be used.
  static std::unique_ptr<StationJournal> Open(const std::string& path, std::string& error);

  RecordOutcome CheckWritable() override;
  RecordOutcome Write(ProductionRecord& record) override;

  // Records not yet taken by the line's store; -1 when the journal cannot be read.
  int64_t Waiting();
  // Hands the waiting records to the line's store, oldest first, in batches; each batch leaves
  // the queue only once the store has committed it, and the store keeps a record it already
  // holds, so a record is never lost and never doubled.
  RecordOutcome ForwardTo(RecordStore& line);

  RecordStore& Store() { return *store_; }

 private:
  explicit StationJournal(std::unique_ptr<RecordStore> store) : store_(std::move(store)) {}
  std::unique_ptr<RecordStore> store_;
};

// A new record id: a random UUID.
std::string NewRecordId();

}  // namespace korvex
