#pragma once
// The production record in a command's result event: the same field names as the records
// database and its CSV export, so one schema serves all three.
#include <string_view>

#include "cli/json_object.h"
#include "common/production_record.h"
#include "common/record_sink.h"
#include "workbench/workbench.h"

namespace korvex::cli {

// The record's fields from `first` to `last` (their names), in the record's order; every
// field when both are empty.
JsonObject RecordFields(const ProductionRecord& record, std::string_view first = {},
                        std::string_view last = {});

// Keeps the record the workbench writes at the end of its operation, for the result event.
// Without a journal on this station the record goes nowhere else.
class ResultRecord : public RecordSink {
 public:
  explicit ResultRecord(Workbench& workbench);
  ResultRecord(const ResultRecord&) = delete;
  ResultRecord& operator=(const ResultRecord&) = delete;

  RecordOutcome CheckWritable() override { return {}; }
  RecordOutcome Write(ProductionRecord&) override { return {}; }

  // The operation's record; when it never reached the programmer, one that names only the
  // operation and how it ended.
  ProductionRecord Record(std::string_view operation, const std::string& result) const;

 private:
  std::optional<ProductionRecord> kept_;
};

}  // namespace korvex::cli
