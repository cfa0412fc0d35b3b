#include "records/record_hash.h"

#include <QCryptographicHash>

namespace korvex {

namespace {

// Each field as "name=" plus a tagged value: "t<length>:text", "i<number>" or "-" when unused,
// so no two different records read the same.
void AppendField(QCryptographicHash& hash, const RecordField& field, const ProductionRecord& record) {
  std::string text(field.name);
  text += '=';
  if (field.kind == FieldKind::Text) {
    const std::string& value = record.*field.text;
    text += 't' + std::to_string(value.size()) + ':' + value;
  } else {
    const std::optional<int64_t>& value = record.*field.number;
    text += value ? 'i' + std::to_string(*value) : std::string("-");
  }
  text += '\n';
  hash.addData(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace

std::string RecordHash(const ProductionRecord& record) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  for (const RecordField& field : kRecordFields)
    if (field.text != &ProductionRecord::hash) AppendField(hash, field, record);
  return hash.result().toHex().toStdString();
}

}  // namespace korvex
