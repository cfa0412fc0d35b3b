#pragma once
// The window's production records: each operation's record goes to the station's journal and
// on to the line's server when one is set; the status bar shows today's counts and, while the
// server is away, how many records wait for it. The line's server and the policy "no record,
// no programming" are the window's settings, kept for the station (records.conf).
#include <QObject>
#include <QTimer>
#include <memory>
#include <string>

#include "records/records_setup.h"
#include "records/station_records.h"

class QLabel;
class QMainWindow;

namespace korvex {
class Workbench;
}

namespace korvex::gui {

class WindowRecords : public QObject {
 public:
  explicit WindowRecords(Workbench& workbench);
  ~WindowRecords() override;

  // Adds the counts to the window's status bar and the Records view to its menu bar.
  void Attach(QMainWindow& window);

  const RecordsSettings& Settings() const { return settings_; }
  // Saves the settings and keeps the records as they say: "" or why nothing changed.
  std::string Apply(const RecordsSettings& settings);
  // The journal and the line's server the records go to now.
  StationRecords& Records() { return *records_; }
  // "today: 12 ok, 1 failed", then the backlog while the line's server is away.
  QString StatusText();
  // Sends what waits to the line's server, unless an operation is running.
  void Forward();

 private:
  void Open();
  void ShowStatus();

  Workbench& workbench_;
  RecordsSettings settings_;
  std::unique_ptr<StationRecords> records_;
  std::string problem_;  // why the records are not kept as set
  QLabel* status_ = nullptr;
  QTimer retry_;
};

}  // namespace korvex::gui
