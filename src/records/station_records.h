#pragma once
// The records of a program on this station: each one written to the journal in the data folder,
// then forwarded to the line's server when one is named. A journal that cannot be opened does
// not stop the program: every check and write reports why, so records-required refuses to start
// and any other run ends red.
#include <memory>
#include <optional>
#include <string>

#include "common/record_sink.h"
#include "records/records_setup.h"

namespace korvex {

class StationRecords : public RecordSink {
 public:
  // Empty, with the reason in `error`, when the server's URL is unusable.
  static std::unique_ptr<StationRecords> Open(const RecordsChoice& choice, std::string& error);

  RecordOutcome CheckWritable() override;
  RecordOutcome Write(ProductionRecord& record) override;

  // Sends what waits to the line's server; ok when none is named. After a failure the next
  // attempt waits a pause unless `now` is asked for.
  RecordOutcome Forward(bool now);
  bool HasServer() const { return setup_.forwarder.has_value(); }
  // Records the line's server has not taken yet: 0 when none is named, -1 when unknown.
  int64_t Waiting();
  // Today's (UTC) records of the journal: ok and failed; false when they cannot be read.
  bool TodaysCounts(int64_t& ok, int64_t& failed);

  // The journal's records; null when it could not be opened (CheckWritable says why).
  RecordStore* Journal() { return setup_.journal ? &setup_.journal->Store() : nullptr; }
  const std::string& Station() const { return setup_.station; }
  const std::string& JournalPath() const { return setup_.journalPath; }

 private:
  explicit StationRecords(RecordsSetup setup) : setup_(std::move(setup)) {}
  RecordsSetup setup_;
};

// "records waiting: N", the line's server being away.
std::string WaitingText(int64_t waiting);

}  // namespace korvex
