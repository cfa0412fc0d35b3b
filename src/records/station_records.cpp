/*
 * Puts the journal and the optional forwarder behind one object. Open builds both from the choice,
 * and the other calls pass straight through to them. Without a journal, writes and checks answer
 * with the reason kept at opening.
 */
#include "records/station_records.h"

#include "common/utc_time.h"

namespace korvex {

std::unique_ptr<StationRecords> StationRecords::Open(const RecordsChoice& choice, std::string& error) {
  RecordsSetup setup = SetUpRecords(choice, error);
  // `error` must be empty on entry: it is the only sign of failure looked at, and nothing here
  // clears it.
  if (!error.empty()) return nullptr;
  return std::unique_ptr<StationRecords>(new StationRecords(std::move(setup)));
}

RecordOutcome StationRecords::CheckWritable() {
  if (!setup_.journal) return {false, setup_.journalError};
  return setup_.journal->CheckWritable();
}

RecordOutcome StationRecords::Write(ProductionRecord& record) {
  if (!setup_.journal) return {false, setup_.journalError};
  return setup_.journal->Write(record);
}

RecordOutcome StationRecords::Forward(bool now) {
  // Asked before the journal: with no server there is nothing to send, so a missing journal is no
  // failure here.
  if (!setup_.forwarder) return {};
  if (!setup_.journal) return {false, setup_.journalError};
  return setup_.forwarder->Forward(*setup_.journal, now);
}

int64_t StationRecords::Waiting() {
  if (!setup_.forwarder) return 0;
  return setup_.journal ? setup_.journal->Waiting() : -1;
}

bool StationRecords::TodaysCounts(int64_t& ok, int64_t& failed) {
  if (!setup_.journal) return false;
  return setup_.journal->Store().CountSince(UtcNow().substr(0, 10), ok, failed).empty();
}

std::string WaitingText(int64_t waiting) { return "records waiting: " + std::to_string(waiting); }

}  // namespace korvex
