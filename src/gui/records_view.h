#pragma once
// The Records view: the station's records as a table, newest first, narrowed by the filters
// of `records` on the command line, exported to CSV whole or not at all; and the settings of
// the records (the line's server, no record no programming).
#include <QDialog>
#include <optional>

#include "records/record_filter.h"
#include "records/record_store.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace korvex::gui {

class RecordsModel;
class WindowRecords;

class RecordsView : public QDialog {
 public:
  RecordsView(WindowRecords& records, QWidget* parent);

  // At most this many records are listed; the export takes every one the filter selects.
  static constexpr int64_t kListedRecords = 10000;

  // Lists the records the filters select.
  void Search();
  // Writes the records the filters select to `path` as CSV; the outcome shows in the view.
  void ExportTo(const QString& path);
  void SaveSettings();
  const RecordsModel& Model() const { return *model_; }

 private:
  std::optional<RecordFilter> Filter();
  RecordStore* Journal();
  void Export();

  WindowRecords& records_;
  RecordsModel* model_;
  QLineEdit* since_;
  QLineEdit* until_;
  QLineEdit* chip_;
  QLineEdit* serial_;
  QLineEdit* fileCrc_;
  QLineEdit* station_;
  QComboBox* result_;
  QLabel* message_;
  QLineEdit* server_;
  QLineEdit* stationName_;
  QCheckBox* required_;
  QLabel* settingsMessage_;
};

}  // namespace korvex::gui
