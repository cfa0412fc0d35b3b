/*
 * Text forms of production records, all built by walking one field table, kRecordFields, so the
 * CSV header, the CSV rows and the JSON keys agree in names and order. The export sends the
 * header, then a row for each record the store hands over, into a pending file. Only a query that
 * ended without an error reaches the commit.
 */
#include "records/record_text.h"

#include "common/atomic_file.h"

namespace korvex {

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    // A quote inside the text is doubled: a"b becomes "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string CsvHeader() {
  std::string line;
  for (const RecordField& field : kRecordFields) {
    if (!line.empty()) line += ',';
    line += field.name;
  }
  return line + "\r\n";
}

std::string CsvRow(const ProductionRecord& record) {
  std::string line;
  // A flag, since testing for an empty line would drop the comma after an empty first field and
  // shift the columns.
  bool first = true;
  for (const RecordField& field : kRecordFields) {
    if (!first) line += ',';
    first = false;
    line += CsvField(FieldText(field, record));
  }
  return line + "\r\n";
}

std::string JsonObject(const ProductionRecord& record) {
  std::string out = "{";
  for (const RecordField& field : kRecordFields) {
    if (out.size() > 1) out += ",";
    out += JsonString(std::string(field.name)) + ":";
    if (field.kind == FieldKind::Text) {
      out += JsonString(record.*field.text);
    } else {
      const std::optional<int64_t>& number = record.*field.number;
      out += number ? std::to_string(*number) : "null";
    }
  }
  return out + "}";
}

std::string ExportCsv(RecordStore& store, const RecordFilter& filter, const std::string& path,
                      int64_t& count) {
  count = 0;
  AtomicFile file(path);
  file.Write(CsvHeader());
  const std::string error = store.ForEach(filter, [&](const ProductionRecord& record) {
    file.Write(CsvRow(record));
    ++count;
    return true;
  });
  // Without a commit the file is not written at all.
  if (!error.empty()) return "cannot read the records: " + error;
  const AtomicFileResult written = file.Commit();
  if (!written) return "cannot write " + path + ": " + written.Reason();
  return {};
}

}  // namespace korvex
