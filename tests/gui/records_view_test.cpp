// The window's records: today's counts in the status bar, the Records view over a journal in a
// temporary data folder (filters, CSV export) and the station's records settings.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "../records/record_samples.h"
#include "common/utc_time.h"
#include "gui/qt_text.h"
#include "gui/records_model.h"
#include "gui/records_view.h"
#include "gui/window_records.h"
#include "modal.h"
#include "records/station_journal.h"
#include "window_fixture.h"

namespace korvex::gui {
namespace {

using testing::Child;

class WindowRecordsTest : public ::testing::Test {
 protected:
  QTemporaryDir data;
  std::string previousData = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  std::vector<ProductionRecord> written;

  void SetUp() override {
    ASSERT_TRUE(data.isValid());
    setenv("XDG_DATA_HOME", data.path().toLocal8Bit().constData(), 1);
    setenv("KORVEX_RECORDS", "", 1);
    unsetenv("KORVEX_STATION");
  }
  void TearDown() override { setenv("XDG_DATA_HOME", previousData.c_str(), 1); }

  std::string JournalPath() const { return S(data.path()) + "/korvex715car/records.sqlite"; }

  // Records as the workbench leaves them: today two ok and one failed verify, and one of long ago.
  void WriteRecords() {
    std::filesystem::create_directories(S(data.path()) + "/korvex715car");
    std::string error;
    auto journal = StationJournal::Open(JournalPath(), error);
    ASSERT_TRUE(journal) << error;
    const std::string today = UtcNow().substr(0, 10);
    ProductionRecord yesterday = korvex::testing::SampleRecord("auto", 0, "2020-01-01T08:00:00.000Z");
    ProductionRecord first = korvex::testing::SampleRecord("auto", 1, today + "T00:00:01.000Z");
    ProductionRecord failed = korvex::testing::SampleRecord("verify", 2, today + "T00:00:02.000Z");
    failed.result = "数据编程校验错误!";
    failed.serial_number = "0x00002000";
    ProductionRecord second = korvex::testing::SampleRecord("auto", 3, today + "T00:00:03.000Z");
    second.chip = "uPD70F3426x";
    for (ProductionRecord* r : {&yesterday, &first, &failed, &second}) {
      ASSERT_TRUE(journal->Write(*r).ok);
      written.push_back(*r);
    }
  }
};

TEST_F(WindowRecordsTest, TheStatusBarShowsTodaysCountsAndTheMenuBarTheView) {
  WriteRecords();
  testing::ScriptedMachine machine;
  WindowRecords records(machine.workbench);
  records.Attach(machine.window);
  machine.window.show();
  auto* status = machine.window.findChild<QLabel*>("RecordsStatus");
  ASSERT_TRUE(status);
  EXPECT_EQ(status->text(), "today: 2 ok, 1 failed");
  EXPECT_EQ(status->parent(), machine.window.findChild<QStatusBar*>("StatusBar1"));

  // An operation's record counts at once.
  ProductionRecord another = korvex::testing::SampleRecord("blank", 4, UtcNow());
  another.result = "芯片Main Flash数据区不为空！";
  ASSERT_TRUE(records.Records().Write(another).ok);
  machine.workbench.records.onWritten(another);
  EXPECT_EQ(status->text(), "today: 2 ok, 2 failed");

  auto* entry = machine.window.findChild<QAction*>("RecordsView");
  ASSERT_TRUE(entry);
  entry->trigger();
  auto* view = machine.window.findChild<RecordsView*>();
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->isVisible());
  EXPECT_EQ(view->Model().rowCount(), 5);
  EXPECT_EQ(view->Model().Records().front().id, another.id) << "newest first";
}

TEST_F(WindowRecordsTest, TheViewFiltersAsTheCommandLineDoesAndExportsWhatItSelects) {
  WriteRecords();
  testing::ScriptedMachine machine;
  WindowRecords records(machine.workbench);
  RecordsView view(records, &machine.window);
  const auto search = [&](const char* field, const QString& text) {
    for (const char* name : {"since", "until", "chip", "serial", "fileCrc", "station"})
      Child<QLineEdit>(&view, name)->clear();
    Child<QComboBox>(&view, "result")->setCurrentIndex(0);
    if (std::string(field) == "result")
      Child<QComboBox>(&view, "result")->setCurrentText(text);
    else if (field[0])
      Child<QLineEdit>(&view, field)->setText(text);
    QTest::mouseClick(Child<QPushButton>(&view, "search"), Qt::LeftButton);
    std::vector<std::string> ids;
    for (const ProductionRecord& r : view.Model().Records()) ids.push_back(r.id);
    return ids;
  };
  const struct {
    const char* field;
    QString text;
    std::vector<size_t> expected;  // of `written`, newest first
  } kCases[] = {
      {"", "", {3, 2, 1, 0}},
      {"result", "failed", {2}},
      {"result", "ok", {3, 1, 0}},
      {"chip", "uPD70F3426x", {3}},
      {"serial", "0x00002000", {2}},
      {"until", "2020-01-01", {0}},
      {"fileCrc", "1a2b3c4d", {3, 2, 1, 0}},
      {"station", "elsewhere", {}},
  };
  for (const auto& test : kCases) {
    std::vector<std::string> expected;
    for (size_t i : test.expected) expected.push_back(written[i].id);
    EXPECT_EQ(search(test.field, test.text), expected) << test.field << " " << S(test.text);
  }
  auto* message = Child<QLabel>(&view, "message");
  search("since", "31.12.2026");
  EXPECT_EQ(message->text(),
            "since takes a UTC time such as 2026-12-31 or 2026-12-31T09:30:00Z, not '31.12.2026'");

  search("result", "failed");
  const QString file = data.filePath("failed.csv");
  view.ExportTo(file);
  EXPECT_EQ(message->text(), "1 records written to " + file);
  QFile csv(file);
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(csv.readAll());
  EXPECT_TRUE(text.startsWith("id,started_at,duration_ms,station,")) << S(text);
  EXPECT_EQ(text.count("\r\n"), 2);
  EXPECT_TRUE(text.contains(Q(written[2].id)));

  view.ExportTo(data.filePath("no-such-folder/all.csv"));
  EXPECT_FALSE(QFile::exists(data.filePath("no-such-folder/all.csv")));
  EXPECT_TRUE(message->text().contains("no-such-folder")) << S(message->text());
}

TEST_F(WindowRecordsTest, SettingsAreKeptForTheStationWithoutAPasswordInTheClear) {
  testing::ScriptedMachine machine;
  WindowRecords records(machine.workbench);
  RecordsView view(records, &machine.window);
  auto* server = Child<QLineEdit>(&view, "server");
  auto* message = Child<QLabel>(&view, "settingsMessage");
  const auto save = [&](const QString& url, bool required, const QString& station = {}) {
    server->setText(url);
    Child<QLineEdit>(&view, "stationName")->setText(station);
    Child<QCheckBox>(&view, "required")->setChecked(required);
    QTest::mouseClick(Child<QPushButton>(&view, "saveSettings"), Qt::LeftButton);
    return message->text();
  };
  EXPECT_TRUE(save("postgresql://quality:secret@db.line3/records", false).contains("~/.pgpass"));
  EXPECT_TRUE(save("mysql://db.line3/records", false).contains("postgresql://")) << S(message->text());
  EXPECT_FALSE(QFile::exists(data.filePath("korvex715car/records.conf")));

  EXPECT_EQ(save("postgresql://quality@db.line3/records", true, "line3-b"), "saved");
  const RecordsSettings kept = LoadRecordsSettings();
  EXPECT_EQ(kept.server, "postgresql://quality@db.line3/records");
  EXPECT_TRUE(kept.required);
  EXPECT_EQ(kept.station, "line3-b");
  EXPECT_TRUE(machine.workbench.records.Options().required);
  EXPECT_EQ(machine.workbench.records.Options().station, "line3-b");
  EXPECT_TRUE(records.Records().HasServer());
  // A second window on the station starts with them.
  testing::ScriptedMachine other;
  WindowRecords again(other.workbench);
  EXPECT_TRUE(other.workbench.records.Options().required);
  EXPECT_TRUE(again.Records().HasServer());
  EXPECT_EQ(again.Records().Station(), "line3-b");
}

TEST_F(WindowRecordsTest, WhileTheLineServerIsAwayTheStatusBarSaysHowManyRecordsWait) {
  testing::ScriptedMachine machine;
  WindowRecords records(machine.workbench);
  records.Attach(machine.window);
  // No server listens in an empty folder.
  const QString url = "postgresql:///records?host=" + data.filePath("no-server");
  ASSERT_EQ(records.Apply({S(url), false, ""}), "");
  auto* status = machine.window.findChild<QLabel*>("RecordsStatus");
  for (int n = 1; n <= 2; ++n) {
    ProductionRecord record = korvex::testing::SampleRecord("auto", n, UtcNow());
    ASSERT_TRUE(records.Records().Write(record).ok);
    machine.workbench.records.onWritten(record);
    QApplication::processEvents();
    EXPECT_EQ(status->text(), QStringLiteral("today: %1 ok, 0 failed   records waiting: %1").arg(n));
  }
}

}  // namespace
}  // namespace korvex::gui
