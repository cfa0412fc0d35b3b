#pragma once
// The last gang run, read back from the records for a retry.
#include <string>
#include <vector>

#include "common/production_record.h"
#include "records/record_store.h"

namespace korvex::cli {

// Every record of the newest gang run in the store, in the order they started; "" or why they
// could not be read.
std::string ReadLastGangRun(RecordStore& store, std::vector<ProductionRecord>& run);

}  // namespace korvex::cli
