#include "cli/kept_records.h"

#include "cli/reporter.h"
#include "common/version.h"

namespace korvex::cli {

std::unique_ptr<StationRecords> OpenKeptRecords(const Invocation& inv, std::string& error) {
  return StationRecords::Open({inv.Value("--records"), ""}, error);
}

RecordOptions KeptRecordOptions(StationRecords& records, const Invocation& inv) {
  RecordOptions options;
  options.sink = &records;
  options.station = records.Station();
  options.programVersion = kProgramVersionLong;
  // The station's policy, set in the window, holds for the command line too.
  options.required = inv.Has("--records-required") || LoadRecordsSettings().required;
  return options;
}

void ForwardKeptRecords(StationRecords& records, Reporter& reporter) {
  const RecordOutcome forwarded = records.Forward(true);
  if (forwarded.ok) return;
  reporter.Note(forwarded.error);
  reporter.Note(WaitingText(records.Waiting()));
}

}  // namespace korvex::cli
