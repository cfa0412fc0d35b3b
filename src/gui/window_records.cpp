#include "gui/window_records.h"

#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

#include "common/version.h"
#include "gui/qt_text.h"
#include "gui/records_view.h"
#include "workbench/workbench.h"

namespace korvex::gui {

namespace {

// How often a backlog is offered to a server that was away (the forwarder keeps its own pause
// between attempts, so a server that stays away stalls the window seldom).
constexpr int kRetryIntervalMs = 5000;

}  // namespace

WindowRecords::WindowRecords(Workbench& workbench) : workbench_(workbench), settings_(LoadRecordsSettings()) {
  Open();
  workbench_.records.onWritten = [this](const ProductionRecord&) {
    // After the result is shown: the line's server may take a moment.
    QTimer::singleShot(0, this, [this] { Forward(); });
    ShowStatus();
  };
  retry_.setInterval(kRetryIntervalMs);
  connect(&retry_, &QTimer::timeout, this, [this] { Forward(); });
  retry_.start();
}

WindowRecords::~WindowRecords() {
  RecordOptions none = workbench_.records.Options();
  none.sink = nullptr;
  workbench_.records.SetOptions(none);
  workbench_.records.onWritten = nullptr;
}

void WindowRecords::Open() {
  std::string error;
  records_ = StationRecords::Open({}, error);
  problem_.clear();
  if (!records_) {
    // A server named by hand that is not a URL: the journal still keeps every record.
    problem_ = error;
    records_ = StationRecords::Open({"", "", true}, error);
  }
  RecordOptions options;
  options.sink = records_.get();
  options.station = records_->Station();
  options.programVersion = kProgramVersionLong;
  options.required = settings_.required;
  workbench_.records.SetOptions(options);
}

std::string WindowRecords::Apply(const RecordsSettings& settings) {
  if (workbench_.state.busy) return "not while an operation runs";
  if (std::string error = SaveRecordsSettings(settings); !error.empty()) return error;
  settings_ = settings;
  Open();
  Forward();
  return {};
}

void WindowRecords::Attach(QMainWindow& window) {
  status_ = new QLabel(&window);
  status_->setObjectName("RecordsStatus");
  if (auto* bar = window.findChild<QStatusBar*>("StatusBar1")) bar->addPermanentWidget(status_);
  QAction* view = window.menuBar()->addAction(QStringLiteral("Records"));
  view->setObjectName("RecordsView");
  connect(view, &QAction::triggered, &window, [this, &window] {
    auto* dialog = window.findChild<RecordsView*>();
    if (!dialog) dialog = new RecordsView(*this, &window);
    dialog->show();
    dialog->raise();
    dialog->Search();
  });
  ShowStatus();
}

QString WindowRecords::StatusText() {
  if (!problem_.empty()) return Q("records: " + problem_);
  int64_t ok = 0, failed = 0;
  if (!records_->TodaysCounts(ok, failed)) {
    const RecordOutcome writable = records_->CheckWritable();
    return Q("records: " + (writable.ok ? std::string("the journal cannot be read") : writable.error));
  }
  std::string text = "today: " + std::to_string(ok) + " ok, " + std::to_string(failed) + " failed";
  if (const int64_t waiting = records_->Waiting(); waiting != 0) text += "   " + WaitingText(waiting);
  return Q(text);
}

void WindowRecords::Forward() {
  if (workbench_.state.busy) return;
  if (records_->HasServer() && records_->Waiting() != 0) records_->Forward(false);
  ShowStatus();
}

void WindowRecords::ShowStatus() {
  if (status_) status_->setText(StatusText());
}

}  // namespace korvex::gui
