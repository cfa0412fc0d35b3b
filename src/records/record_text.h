#pragma once
// Records as text: CSV (RFC 4180, a header of the field names) and JSON (one object per record,
// the field names as keys, unused numbers as null), both in field order; and the export of a
// query to a CSV file, written whole or not at all.
#include <string>

#include "common/json_text.h"
#include "common/production_record.h"
#include "records/record_filter.h"
#include "records/record_store.h"

namespace korvex {

std::string CsvHeader();
std::string CsvRow(const ProductionRecord& record);  // ends with CR LF
std::string JsonObject(const ProductionRecord& record);
// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text);

// The records the filter selects, in the order they started, into `path`; "" or the reason
// nothing was written. `count` is how many were written.
std::string ExportCsv(RecordStore& store, const RecordFilter& filter, const std::string& path,
                      int64_t& count);

}  // namespace korvex
