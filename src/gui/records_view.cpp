#include "gui/records_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "gui/qt_text.h"
#include "gui/records_model.h"
#include "gui/window_records.h"
#include "records/record_text.h"

namespace korvex::gui {

namespace {

QLineEdit* FilterEdit(QWidget* parent, const char* name, const char* placeholder) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setPlaceholderText(QString::fromUtf8(placeholder));
  return edit;
}

QPushButton* Button(QWidget* parent, const char* name, const char* text) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

RecordsView::RecordsView(WindowRecords& records, QWidget* parent)
    : QDialog(parent), records_(records), model_(new RecordsModel(this)) {
  setObjectName("RecordsViewDialog");
  setWindowTitle(QStringLiteral("Records"));
  resize(1000, 600);
  auto* layout = new QVBoxLayout(this);

  auto* filters = new QHBoxLayout;
  since_ = FilterEdit(this, "since", "since (UTC 2026-12-31)");
  until_ = FilterEdit(this, "until", "until");
  chip_ = FilterEdit(this, "chip", "chip");
  serial_ = FilterEdit(this, "serial", "serial number");
  fileCrc_ = FilterEdit(this, "fileCrc", "file CRC-32");
  station_ = FilterEdit(this, "station", "station");
  result_ = new QComboBox(this);
  result_->setObjectName("result");
  result_->addItems({"any result", "ok", "failed"});
  for (QWidget* w :
       std::initializer_list<QWidget*>{since_, until_, chip_, serial_, fileCrc_, station_, result_})
    filters->addWidget(w);
  QPushButton* search = Button(this, "search", "Search");
  QPushButton* exportCsv = Button(this, "export", "Export CSV...");
  filters->addWidget(search);
  filters->addWidget(exportCsv);
  layout->addLayout(filters);

  auto* table = new QTableView(this);
  table->setObjectName("records");
  table->setModel(model_);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setWordWrap(false);
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  layout->addWidget(table, 1);
  message_ = new QLabel(this);
  message_->setObjectName("message");
  layout->addWidget(message_);

  auto* settings = new QGroupBox(QStringLiteral("Records of this station"), this);
  auto* form = new QFormLayout(settings);
  server_ = FilterEdit(settings, "server", "postgresql://host/database (password in ~/.pgpass)");
  server_->setText(Q(records_.Settings().server));
  stationName_ = FilterEdit(settings, "stationName", "the host name");
  stationName_->setText(Q(records_.Settings().station));
  required_ = new QCheckBox(QStringLiteral("No record, no programming"), settings);
  required_->setObjectName("required");
  required_->setChecked(records_.Settings().required);
  QPushButton* save = Button(settings, "saveSettings", "Save");
  settingsMessage_ = new QLabel(settings);
  settingsMessage_->setObjectName("settingsMessage");
  form->addRow(QStringLiteral("Line's server"), server_);
  form->addRow(QStringLiteral("Station"), stationName_);
  form->addRow(required_);
  form->addRow(save, settingsMessage_);
  layout->addWidget(settings);

  connect(search, &QPushButton::clicked, this, [this] { Search(); });
  connect(exportCsv, &QPushButton::clicked, this, [this] { Export(); });
  connect(save, &QPushButton::clicked, this, [this] { SaveSettings(); });
  for (QLineEdit* edit : {since_, until_, chip_, serial_, fileCrc_, station_})
    connect(edit, &QLineEdit::returnPressed, this, [this] { Search(); });
}

std::optional<RecordFilter> RecordsView::Filter() {
  std::string field, error;
  const std::optional<RecordFilter> filter =
      ReadFilter({S(since_->text().trimmed()), S(until_->text().trimmed()), S(chip_->text().trimmed()),
                  S(serial_->text().trimmed()), S(fileCrc_->text().trimmed()), S(station_->text().trimmed()),
                  result_->currentIndex() == 0 ? std::string() : S(result_->currentText())},
                 field, error);
  if (!filter) message_->setText(Q(field + " " + error));
  return filter;
}

RecordStore* RecordsView::Journal() {
  RecordStore* store = records_.Records().Journal();
  if (!store) message_->setText(Q(records_.Records().CheckWritable().error));
  return store;
}

void RecordsView::Search() {
  const std::optional<RecordFilter> filter = Filter();
  if (!filter) return;
  RecordStore* store = Journal();
  if (!store) return;
  std::vector<ProductionRecord> found;
  const std::string error = store->ForEach(
      *filter,
      [&](const ProductionRecord& record) {
        found.push_back(record);
        return true;
      },
      true, kListedRecords);
  if (!error.empty()) {
    message_->setText(Q("cannot read the records of " + store->Location() + ": " + error));
    return;
  }
  const size_t count = found.size();
  model_->SetRecords(std::move(found));
  message_->setText(Q(std::to_string(count) + " records" +
                      (count == kListedRecords ? ", the newest " + std::to_string(kListedRecords) : "")));
}

void RecordsView::Export() {
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export records"), QString(),
                                                    QStringLiteral("CSV (*.csv)"));
  if (!path.isEmpty()) ExportTo(path);
}

void RecordsView::ExportTo(const QString& path) {
  const std::optional<RecordFilter> filter = Filter();
  if (!filter) return;
  RecordStore* store = Journal();
  if (!store) return;
  int64_t count = 0;
  const std::string error = ExportCsv(*store, *filter, S(path), count);
  message_->setText(Q(error.empty() ? std::to_string(count) + " records written to " + S(path) : error));
}

void RecordsView::SaveSettings() {
  const std::string error = records_.Apply(
      {S(server_->text().trimmed()), required_->isChecked(), S(stationName_->text().trimmed())});
  settingsMessage_->setText(Q(error.empty() ? std::string("saved") : error));
}

}  // namespace korvex::gui
