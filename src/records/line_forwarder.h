#pragma once
// Forwards the journal's records to the line's PostgreSQL store. While the server is away the
// station keeps programming and the records wait in the journal; the next attempt after a
// pause connects again and sends the backlog.
#include <chrono>
#include <memory>
#include <string>

#include "records/postgres_location.h"
#include "records/record_store.h"
#include "records/station_journal.h"

namespace korvex {

class LineForwarder {
 public:
  explicit LineForwarder(PostgresLocation location) : location_(std::move(location)) {}

  // Sends what waits in the journal; the reason when the server did not take it. After a
  // failure the next attempt waits kRetryPause unless `now` is asked for.
  RecordOutcome Forward(StationJournal& journal, bool now = false);
  const std::string& Display() const { return location_.display; }
  const std::string& LastError() const { return lastError_; }

  // Between attempts to reach a server that was away: a short stall of the event loop at most
  // this often, however many operations end meanwhile.
  static constexpr std::chrono::seconds kRetryPause{10};

 private:
  PostgresLocation location_;
  std::unique_ptr<RecordStore> line_;
  std::chrono::steady_clock::time_point nextAttempt_{};
  std::string lastError_;
};

}  // namespace korvex
