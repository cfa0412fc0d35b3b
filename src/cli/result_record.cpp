#include "cli/result_record.h"

#include "common/version.h"
#include "records/records_setup.h"

namespace korvex::cli {

JsonObject RecordFields(const ProductionRecord& record, std::string_view first, std::string_view last) {
  JsonObject fields;
  bool inside = first.empty();
  for (const RecordField& field : kRecordFields) {
    inside |= field.name == first;
    if (!inside) continue;
    if (field.kind == FieldKind::Text)
      fields.Add(field.name, record.*field.text);
    else if (const std::optional<int64_t>& number = record.*field.number)
      fields.Add(field.name, *number);
    else
      fields.AddNull(field.name);
    if (field.name == last) break;
  }
  return fields;
}

ResultRecord::ResultRecord(Workbench& wb) {
  RecordOptions options = wb.records.Options();
  if (!options.sink) options.sink = this;
  if (options.station.empty()) options.station = StationName("");
  if (options.programVersion.empty()) options.programVersion = kProgramVersionLong;
  wb.records.SetOptions(std::move(options));
  wb.records.onWritten = [this, before = std::move(wb.records.onWritten)](const ProductionRecord& record) {
    if (before) before(record);
    kept_ = record;
  };
}

ProductionRecord ResultRecord::Record(std::string_view operation, const std::string& result) const {
  if (kept_) return *kept_;
  ProductionRecord record;
  record.operation = operation;
  record.result = result;
  return record;
}

}  // namespace korvex::cli
