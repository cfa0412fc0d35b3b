#include "gui/records_model.h"

#include <QBrush>
#include <iterator>

#include "gui/qt_text.h"

namespace korvex::gui {

void RecordsModel::SetRecords(std::vector<ProductionRecord> records) {
  beginResetModel();
  records_ = std::move(records);
  endResetModel();
}

int RecordsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(records_.size());
}

int RecordsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(std::size(kRecordFields));
}

QVariant RecordsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  const ProductionRecord& record = records_[static_cast<size_t>(index.row())];
  if (role == Qt::DisplayRole) return Q(FieldText(kRecordFields[index.column()], record));
  // A failed operation stands out as the red bar did.
  if (role == Qt::ForegroundRole && record.result != kRecordOk) return QBrush(Qt::red);
  return {};
}

QVariant RecordsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  if (section < 0 || section >= columnCount()) return {};
  return Q(std::string(kRecordFields[section].name));
}

}  // namespace korvex::gui
