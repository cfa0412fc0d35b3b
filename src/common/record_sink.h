#pragma once
// Where the workbench writes a production record when a device operation ends. The station's
// journal implements it (src/platform); tests use an in-memory fake.
#include <string>

#include "common/production_record.h"

namespace korvex {

// The outcome of a write or of the check before an operation: the reason when it failed.
struct RecordOutcome {
  bool ok = true;
  std::string error;
};

class RecordSink {
 public:
  virtual ~RecordSink() = default;
  // Whether a record can be written now: with "no record, no programming" an operation that
  // cannot be recorded does not start.
  virtual RecordOutcome CheckWritable() = 0;
  // Writes the record whole in one transaction, or not at all. Sets its id when empty, and its
  // prev_hash and hash.
  virtual RecordOutcome Write(ProductionRecord& record) = 0;
};

}  // namespace korvex
