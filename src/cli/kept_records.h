#pragma once
// The production records of the device operations run from the command line: written to the
// station's journal, forwarded to the line's server (--records URL or $KORVEX_RECORDS) when the
// operations have ended.
#include <memory>
#include <string>

#include "cli/command_line.h"
#include "records/station_records.h"
#include "workbench/record_keeper.h"

namespace korvex::cli {

// The journal and the server the options name: empty, with the usage fault in `error`, when
// the server's URL is unusable.
std::unique_ptr<StationRecords> OpenKeptRecords(const Invocation& inv, std::string& error);
// What each workbench writes its records to, under this station's name.
RecordOptions KeptRecordOptions(StationRecords& records, const Invocation& inv);
// Sends the records to the line's server; when it is away, says why and how many wait.
void ForwardKeptRecords(StationRecords& records, Reporter& reporter);

}  // namespace korvex::cli
