/*
 * Keeps one store connection between calls and passes it to the journal, which sends the records.
 * A failure drops the connection and starts a pause.
 */
#include "records/line_forwarder.h"

namespace korvex {

RecordOutcome LineForwarder::Forward(StationJournal& journal, bool now) {
  const auto clock = std::chrono::steady_clock::now();
  // During the pause the last error is repeated without touching the server.
  if (!now && !lastError_.empty() && clock < nextAttempt_) return {false, lastError_};
  RecordOutcome outcome;
  if (!line_) {
    StoreOpening opening = RecordStore::OpenPostgres(location_);
    if (opening.store)
      line_ = std::move(opening.store);
    else
      outcome = {false, opening.error};
  }
  // Tested afresh, so a connection opened just above is used in the same call.
  if (line_) {
    outcome = journal.ForwardTo(*line_);
    // A server that went away mid-series is connected to afresh next time.
    if (!outcome.ok) {
      outcome.error =
          "the records server " + location_.display + " did not take the records: " + outcome.error;
      line_.reset();
    }
  }
  lastError_ = outcome.ok ? std::string() : outcome.error;
  // The pause counts from the start of the failed attempt.
  if (!outcome.ok) nextAttempt_ = clock + kRetryPause;
  return outcome;
}

}  // namespace korvex
