#pragma once
// The records of a query as a table: one row per record, one column per field in field order,
// headed by the field's name.
#include <QAbstractTableModel>
#include <vector>

#include "common/production_record.h"

namespace korvex::gui {

class RecordsModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  void SetRecords(std::vector<ProductionRecord> records);
  const std::vector<ProductionRecord>& Records() const { return records_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  std::vector<ProductionRecord> records_;
};

}  // namespace korvex::gui
