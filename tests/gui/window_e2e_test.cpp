// The window against a simulated programmer on a pseudo-terminal, as an operator sees it.
#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>

#include "gui/window_records.h"
#include "layout_check.h"
#include "sim_window_fixture.h"

namespace korvex::gui {
namespace {

using testing::Child;
using testing::ChooseChip;
using testing::OnNextModal;
using testing::SimWindow;

// An Intel HEX file of `bytes` from address 0, in records of 16.
void WriteIntelHex(const QString& path, const std::vector<uint8_t>& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  for (size_t at = 0; at < bytes.size(); at += 16) {
    const size_t count = std::min<size_t>(16, bytes.size() - at);
    QByteArray record;
    record.append(char(count)).append(char(at >> 8)).append(char(at)).append('\0');
    for (size_t i = 0; i < count; ++i) record.append(char(bytes[at + i]));
    uint8_t sum = 0;
    for (char c : record) sum += uint8_t(c);
    record.append(char(-sum));
    file.write(":" + record.toHex().toUpper() + "\r\n");
  }
  file.write(":00000001FF\r\n");
}

// A key pressed in the window, as its shortcuts see it: the window is the active one (the
// offscreen platform leaves a closed dialog active).
void Press(SimWindow& w, Qt::Key key) {
  QApplication::setActiveWindow(w.window.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.window.get()));
  QTest::keyClick(w.window.get(), key);
}

// The operator's choice of `path` in the open dialog.
void LoadThroughTheDialog(SimWindow& w, const QString& path) {
  OnNextModal([&](QWidget* d) {
    auto* dialog = qobject_cast<QFileDialog*>(d);
    ASSERT_TRUE(dialog);
    dialog->selectFile(path);
    static_cast<QDialog*>(dialog)->accept();
  });
  Press(w, Qt::Key_F3);
}

// Connected, a 1 MiB chip chosen and a 4 KiB file loaded through the dialog.
void ReadyForARun(SimWindow& w) {
  ASSERT_TRUE(w.ShowAndConnect());
  ChooseChip(w, 5, "uPD70F3746x");
  const QString path = QString::fromStdString(w.sim.Directory()) + "/firmware.hex";
  WriteIntelHex(path, std::vector<uint8_t>(4096, 0x5A));
  LoadThroughTheDialog(w, path);
}

QString Cell(SimWindow& w, const char* grid, int row, int column) {
  return w.Widget<QTableView>(grid)->model()->index(row, column).data().toString();
}

QStringList LogFiles(const SimWindow& w) {
  return QDir(QString::fromStdString(w.sim.Directory())).entryList({"CAR_*.log"}, QDir::Files);
}

TEST(WindowWithProgrammer, FindsTheProgrammerAtStartUp) {
  SimWindow w;
  ASSERT_TRUE(w.sim.Ok());
  ASSERT_TRUE(w.ShowAndConnect());
  EXPECT_EQ(w.Widget<QLabel>("InfoPanel")->text(), "Korvex715Car");
  EXPECT_EQ(w.Widget<QComboBox>("ComboBoxCOM")->currentText(), QString::fromStdString(w.sim.Port()));
  const QStringList lines = w.Log().split('\n');
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0], QString::fromUtf8("> 查找设备............"));
  EXPECT_TRUE(lines[1].endsWith(QString::fromUtf8(" 找到设备：Korvex715Car!"))) << lines[1].toStdString();
}

TEST(WindowWithProgrammer, ChoosingAChipThroughTheDialogConfiguresTheWindow) {
  SimWindow w;
  ASSERT_TRUE(w.ShowAndConnect());
  ChooseChip(w, 5, "uPD70F3746x");
  EXPECT_EQ(w.Widget<QLineEdit>("MCUNameEdit")->text(), "uPD70F3746x");
  EXPECT_EQ(w.Widget<QLabel>("LabelChipInfo")->text(), "Flash=1024KB, Block Size=4096. No Data Flash");
  EXPECT_TRUE(w.Widget<QSpinBox>("SpinEditBB")->isEnabled());
  EXPECT_EQ(w.Widget<QSpinBox>("SpinEditBlkED")->maximum(), 255);
  EXPECT_EQ(w.Widget<QSpinBox>("SpinEditBlkED")->value(), 255);
  EXPECT_EQ(w.Widget<QComboBox>("ComboBoxOsc")->currentText(), "  8  MHz");
  EXPECT_TRUE(w.Widget<QAbstractButton>("RadioBtnUART")->isChecked());
  EXPECT_TRUE(w.Widget<QAbstractButton>("RadioButtonV3")->isChecked());
  const QStringList lines = w.Log().split('\n');
  const auto chosen = std::find_if(lines.begin(), lines.end(), [](const QString& line) {
    return line.startsWith(QString::fromUtf8("> 芯片 \"uPD70F3746x\" 已选择！ "));
  });
  ASSERT_NE(chosen, lines.end()) << w.Log().toStdString();
  EXPECT_TRUE(QRegularExpression("！ \\S+,\\S+$").match(*chosen).hasMatch())
      << chosen->toStdString();  // date,time
  ASSERT_NE(chosen + 1, lines.end());
  EXPECT_EQ(chosen[1], QString(49, '-'));
}

TEST(WindowWithProgrammer, LoadingAHexFileShowsItInTheLogStatusBarAndGrid) {
  SimWindow w;
  ASSERT_TRUE(w.ShowAndConnect());
  ChooseChip(w, 5, "uPD70F3746x");
  std::vector<uint8_t> bytes(32);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i + 0x30);
  const QString path = QString::fromStdString(w.sim.Directory()) + "/firmware.hex";
  WriteIntelHex(path, bytes);
  LoadThroughTheDialog(w, path);

  EXPECT_EQ(w.Widget<QLineEdit>("FileInfoEdit")->text(), path);
  const QStringList lines = w.Log().split('\n');
  const auto load = std::find_if(lines.begin(), lines.end(), [&](const QString& line) {
    return line.startsWith(QString::fromUtf8("> 加载目标文件\"%1\"！ ").arg(path));
  });
  ASSERT_NE(load, lines.end()) << w.Log().toStdString();
  EXPECT_TRUE(QRegularExpression("！ \\S+,\\S+$").match(*load).hasMatch())
      << load->toStdString();  // date,time

  unsigned fileSum = 0;
  for (uint8_t b : bytes) fileSum += b;
  const unsigned chipSum = (fileSum + (1024u * 1024 - bytes.size()) * 0xFF) & 0xFFFF;
  const auto hex4 = [](unsigned value) {
    return QStringLiteral("0x%1").arg(value, 4, 16, QChar('0')).toUpper().replace("0X", "0x");
  };
  EXPECT_EQ(w.Widget<QLabel>("StatusBar1_0")->text(), QString::fromUtf8("文件校验和：") + hex4(fileSum));
  EXPECT_EQ(w.Widget<QLabel>("StatusBar1_1")->text(), QString::fromUtf8("芯片校验和：") + hex4(chipSum));
  // The sums report, in its order, after the load line.
  const QStringList report = {
      QString(45, '-'),
      QString::fromUtf8("> 目标芯片CRC32 CheckSum = 0x[0-9A-F]{8}\\."),
      QString::fromUtf8("> 目标文件CRC32 CheckSum = 0x[0-9A-F]{8}\\."),
      QString::fromUtf8("> 目标Flash首地址 = 0x000000\\."),
      QString::fromUtf8("> 目标Flash尾地址 = 0x0FFFFF\\."),
      QString::fromUtf8("> 目标文件首地址 = 0x000000\\."),
      QString::fromUtf8("> 目标文件尾地址 = 0x00001F\\."),
      QString::fromUtf8("> 目标文件累加校验和 = %1\\.").arg(hex4(fileSum)),
      QString::fromUtf8("> 目标芯片累加校验和 = %1\\.").arg(hex4(chipSum)),
      QString::fromUtf8("> 目标芯片特殊校验和 = 0x[0-9A-F]{4}\\."),
      QString(45, '-'),
  };
  ASSERT_GT(lines.end() - load, report.size());
  for (qsizetype i = 0; i < report.size(); ++i)
    EXPECT_TRUE(QRegularExpression("^" + report[i] + "$").match(load[i + 1]).hasMatch())
        << "line " << i + 1 << " after the load line: " << load[i + 1].toStdString();

  ASSERT_EQ(w.Widget<QTableView>("HexViewer")->model()->rowCount(), 1024 * 1024 / 16);
  EXPECT_EQ(Cell(w, "HexViewer", 0, 0), "0x00000000");
  EXPECT_EQ(Cell(w, "HexViewer", 0, 1), " 30");
  EXPECT_EQ(Cell(w, "HexViewer", 1, 16), " 4F");
  EXPECT_EQ(Cell(w, "HexViewer", 0, 17), "0123456789:;<=>?");
  EXPECT_EQ(Cell(w, "HexViewer", 2, 1), " FF");
  EXPECT_EQ(Cell(w, "HexViewer", 2, 17), QString(16, '.'));
  EXPECT_EQ(Cell(w, "HexViewer", 65535, 0), "0x000FFFF0");
}

TEST(WindowWithProgrammer, TheGridsPopupMenuSavesTheImageOfThePageShown) {
  SimWindow w;
  ASSERT_TRUE(w.ShowAndConnect());
  ChooseChip(w, 5, "uPD70F3746x");
  const QString dir = QString::fromStdString(w.sim.Directory());
  WriteIntelHex(dir + "/firmware.hex", std::vector<uint8_t>(16, 0x11));
  LoadThroughTheDialog(w, dir + "/firmware.hex");

  auto* pages = w.Widget<QTabWidget>("ViewPage");
  pages->setCurrentIndex(1);  // the operator opens "芯片主数据"
  auto* grid = w.Widget<QTableView>("HexViewer");
  QAction* save = nullptr;
  for (QAction* action : grid->actions())
    if (action->objectName() == "N6") save = action;
  ASSERT_TRUE(save);
  EXPECT_EQ(save->text(), QString::fromUtf8("保存当前Buffer数据"));
  OnNextModal([&](QWidget* d) {
    auto* dialog = qobject_cast<QFileDialog*>(d);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    dialog->selectFile(dir + "/saved.bin");
    static_cast<QDialog*>(dialog)->accept();
  });
  save->trigger();
  EXPECT_EQ(QFileInfo(dir + "/saved.bin").size(), 1024 * 1024);
  EXPECT_TRUE(
      w.Log().contains(QString::fromUtf8("> Main Flash has been save to File \"%1/saved.bin\"!").arg(dir)));
}

TEST(WindowWithProgrammer, TheDataFlashDialogStartsBesideTheMainFileAndTheLoadIsLogged) {
  SimWindow w;
  ASSERT_TRUE(w.ShowAndConnect());
  ChooseChip(w, 10, "uPD70F3370x");  // 32 KB of data flash
  const QString dir = QString::fromStdString(w.sim.Directory());
  WriteIntelHex(dir + "/firmware.hex", std::vector<uint8_t>(16, 0x11));
  LoadThroughTheDialog(w, dir + "/firmware.hex");
  QFile data(dir + "/data.bin");
  ASSERT_TRUE(data.open(QIODevice::WriteOnly));
  data.write(QByteArray(8, 'D'));
  data.close();

  QString title, folder, offered;
  OnNextModal([&](QWidget* d) {
    auto* dialog = qobject_cast<QFileDialog*>(d);
    ASSERT_TRUE(dialog);
    title = dialog->windowTitle();
    folder = dialog->directory().absolutePath();
    offered = Child<QLineEdit>(dialog, "fileNameEdit")->text();
    dialog->selectFile(dir + "/data.bin");
    static_cast<QDialog*>(dialog)->accept();
  });
  w.window->findChild<QAction*>("LoadDataFlash")->trigger();
  EXPECT_EQ(title, QString::fromUtf8("加载Data Flash 数据文件"));
  EXPECT_EQ(folder, QDir(dir).absolutePath());
  EXPECT_EQ(offered, "") << "the main file's name is not offered";
  const QStringList lines = w.Log().split('\n');
  const auto load = std::find_if(lines.begin(), lines.end(), [&](const QString& line) {
    return line.startsWith(QString::fromUtf8("> 加载Data Flash数据文件\"%1/data.bin\"！ ").arg(dir));
  });
  ASSERT_NE(load, lines.end()) << w.Log().toStdString();
  ASSERT_GT(lines.end() - load, 2);
  EXPECT_EQ(load[1], QString(49, '-'));
  EXPECT_TRUE(load[2].startsWith(QString::fromUtf8("> Data Flash 累加校验和 = 0x"))) << load[2].toStdString();
}

TEST(WindowWithProgrammer, F5RunsTheAutomaticRunToABlueFullBar) {
  SimWindow w;
  ASSERT_NO_FATAL_FAILURE(ReadyForARun(w));

  Press(w, Qt::Key_F5);
  EXPECT_TRUE(w.workbench->state.busy);
  ASSERT_TRUE(testing::RunUntil([&] { return !w.workbench->state.busy; }, 20000)) << w.Log().toStdString();
  auto* bar = w.Widget<QProgressBar>("ProgBarX");
  EXPECT_EQ(bar->value(), bar->maximum());
  EXPECT_EQ(bar->property("barColor").toString(), "blue");
  const QString log = w.Log();
  for (const char* text :
       {"> 自动编程开始......", "> 芯片查空......", "芯片Main Flash数据区为空！", "开始Mian Flash数据编程",
        "Main Flash编程操作成功！", "开始Mian Flash数据校验......", "Mian Flash数据校验成功！"})
    EXPECT_TRUE(log.contains(QString::fromUtf8(text))) << text << "\n" << log.toStdString();
}

TEST(WindowWithProgrammer, WhileARunGoesOnItsControlsAreLockedAndTheStatusBarNamesIt) {
  SimWindow w;
  ASSERT_NO_FATAL_FAILURE(ReadyForARun(w));
  auto* running = w.Widget<QLabel>("StatusRunning");
  EXPECT_EQ(running->text(), "");

  Press(w, Qt::Key_F5);
  ASSERT_TRUE(w.workbench->state.busy);
  EXPECT_TRUE(running->text().startsWith(QString::fromUtf8("正在执行：自动编程（")))
      << running->text().toStdString();
  for (const char* name : {"SpdBtnOpen", "SpdBtnAuto", "SpdBtnProg", "SpdBtnRdMain", "DevButton",
                           "BitBtnFindDev", "RadioBtnUART", "SpinEditBlkED"})
    EXPECT_FALSE(w.Widget<QWidget>(name)->isEnabled()) << name;
  for (const char* name : {"Execute1", "AutoProg1", "Program1", "LoadDataFlashCmd"})
    EXPECT_FALSE(w.window->findChild<QAction*>(name)->isEnabled()) << name;
  EXPECT_TRUE(w.Widget<QWidget>("SpdBtnExit")->isEnabled());
  // The load key opens no dialog while the run goes on (one that did is closed, not waited on).
  bool dialogShown = false;
  QTimer::singleShot(0, w.window.get(), [&] {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      dialogShown = true;
      dialog->close();
    }
  });
  Press(w, Qt::Key_F3);
  QApplication::processEvents();
  EXPECT_FALSE(dialogShown);

  ASSERT_TRUE(testing::RunUntil([&] { return !w.workbench->state.busy; }, 20000)) << w.Log().toStdString();
  EXPECT_EQ(running->text(), "");
  for (const char* name : {"SpdBtnOpen", "SpdBtnAuto", "DevButton", "RadioBtnUART"})
    EXPECT_TRUE(w.Widget<QWidget>(name)->isEnabled()) << name;
  EXPECT_TRUE(w.window->findChild<QAction*>("Execute1")->isEnabled());
  EXPECT_FALSE(w.Widget<QWidget>("SpdBtnRdData")->isEnabled()) << "the chip has no data flash";
  EXPECT_EQ(w.Widget<QProgressBar>("ProgBarX")->property("barColor").toString(), "blue");
}

TEST(WindowWithProgrammer, ASilentProgrammerTurnsTheBarRedWithATimeout) {
  SimWindow w({"--silent-after", "1"});  // answers the probe, then nothing
  ASSERT_TRUE(w.ShowAndConnect());
  ChooseChip(w, 5, "uPD70F3746x");
  Press(w, Qt::Key_F7);
  ASSERT_TRUE(w.workbench->state.busy);
  // The watchdog counts ticks; let them come as fast as the event loop turns.
  w.window->findChild<QTimer*>("Timer1")->setInterval(0);
  ASSERT_TRUE(testing::RunUntil([&] { return !w.workbench->state.busy; }, 20000));
  auto* bar = w.Widget<QProgressBar>("ProgBarX");
  EXPECT_EQ(bar->property("barColor").toString(), "red");
  EXPECT_EQ(bar->value(), bar->maximum());
  EXPECT_TRUE(w.Log().endsWith(QString::fromUtf8("\n> 操作超时！"))) << w.Log().toStdString();
  const QTextBlock last = w.Widget<QPlainTextEdit>("InfoMemo")->document()->lastBlock();
  EXPECT_EQ(last.begin().fragment().charFormat().foreground().color(), QColor(Qt::red)) << "a failure line";
}

TEST(WindowWithProgrammer, DialogsOpenFromTheirControls) {
  SimWindow w;
  ASSERT_TRUE(w.ShowAndConnect());
  QString title;
  OnNextModal([&](QWidget* d) {
    title = d->windowTitle();
    QTest::mouseClick(Child<QPushButton>(d, "OKButton"), Qt::LeftButton);
  });
  Press(w, Qt::Key_F1);
  EXPECT_EQ(title, "About");

  ChooseChip(w, 17, "uPD70F3554x");  // a V850E2 chip: its option button shows
  auto* cfg = w.Widget<QPushButton>("BitBtnCfg");
  ASSERT_TRUE(cfg->isVisible());
  int lastBlock = 0;
  OnNextModal([&](QWidget* d) {
    title = d->windowTitle();
    lastBlock = Child<QSpinBox>(d, "SpinEditFSWE")->maximum();
    d->close();
  });
  QTest::mouseClick(cfg, Qt::LeftButton);
  EXPECT_EQ(title, "Option and OCDID Setup");
  EXPECT_EQ(lastBlock, w.workbench->params.blockCount - 1);
}

TEST(WindowWithProgrammer, EveryChipFamilyLeavesATidyWindow) {
  SimWindow w;
  ASSERT_TRUE(w.ShowAndConnect());
  struct Case {
    int series;
    const char* chip;
    const char* shownPanel;
  } cases[] = {
      {17, "uPD70F3554x", "PanelNEC"}, {21, "R5F64514xFD", "PanelRensas"}, {5, "uPD70F3746x", "PanelNEC"}};
  for (const Case& c : cases) {
    ChooseChip(w, c.series, c.chip);
    EXPECT_TRUE(w.Widget<QWidget>(c.shownPanel)->isVisible()) << c.chip;
    QApplication::processEvents();
    EXPECT_EQ(testing::LayoutProblems(w.window.get()), QStringList()) << c.chip;
  }
}

TEST(WindowWithProgrammer, ClosingWritesTheLogFileOnlyWithMoreThanSixLines) {
  {
    SimWindow w;
    ASSERT_TRUE(w.ShowAndConnect());
    w.window->close();  // the close box, with two lines in the log
    EXPECT_TRUE(LogFiles(w).isEmpty());
  }
  SimWindow w;
  ASSERT_TRUE(w.ShowAndConnect());
  for (int connects = 0; connects < 3; ++connects) {
    w.workbench->state.deviceConnected = 0;
    QTest::mouseClick(w.Widget<QPushButton>("BitBtnFindDev"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.workbench->state.deviceConnected == 1; }, 10000));
  }
  ASSERT_EQ(w.workbench->log.Count(), 8u);
  QTest::mouseClick(w.Widget<QAbstractButton>("SpdBtnExit"), Qt::LeftButton);
  EXPECT_FALSE(w.window->isVisible());
  EXPECT_FALSE(w.line.IsOpen());
  const QStringList logs = LogFiles(w);
  ASSERT_EQ(logs.size(), 1);
  QFile file(QString::fromStdString(w.sim.Directory()) + "/" + logs[0]);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  EXPECT_TRUE(text.startsWith("> \xB2\xE9\xD5\xD2\xC9\xE8\xB1\xB8............\r\n"));  // "查找设备" in GBK
  EXPECT_EQ(text.count("\r\n"), 8);
}

// Each operation leaves its record in the station's journal, and the status bar counts it.
TEST(WindowWithProgrammer, EachOperationCountsInTheStatusBarFromItsRecord) {
  SimWindow w({"--silent-after", "2"});  // the probe, a blank check, then nothing
  // A journal of its own: the other tests write theirs at the same time.
  QTemporaryDir data;
  const QByteArray previousData = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
  WindowRecords records(*w.workbench);
  qputenv("XDG_DATA_HOME", previousData);
  records.Attach(*w.window);
  ASSERT_TRUE(w.ShowAndConnect());
  auto* status = w.window->findChild<QLabel*>("RecordsStatus");
  ASSERT_TRUE(status);
  const auto counts = [](int ok, int failed) {
    return QStringLiteral("today: %1 ok, %2 failed").arg(ok).arg(failed);
  };
  EXPECT_EQ(status->text(), counts(0, 0));

  ChooseChip(w, 5, "uPD70F3746x");
  Press(w, Qt::Key_F7);
  ASSERT_TRUE(testing::RunUntil([&] { return !w.workbench->state.busy; }, 20000)) << w.Log().toStdString();
  EXPECT_EQ(status->text(), counts(1, 0)) << w.Log().toStdString();

  Press(w, Qt::Key_F7);
  w.window->findChild<QTimer*>("Timer1")->setInterval(0);
  ASSERT_TRUE(testing::RunUntil([&] { return !w.workbench->state.busy; }, 20000));
  EXPECT_EQ(status->text(), counts(1, 1)) << w.Log().toStdString();

  std::vector<ProductionRecord> kept;
  ASSERT_EQ(records.Records().Journal()->ForEach(
                {},
                [&](const ProductionRecord& r) {
                  kept.push_back(r);
                  return true;
                },
                true, 2),
            "");
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].result, "操作超时！");
  EXPECT_EQ(kept[1].result, "ok");
  for (const ProductionRecord& r : kept) {
    EXPECT_EQ(r.operation, "blank");
    EXPECT_EQ(r.chip, "uPD70F3746x");
    EXPECT_EQ(r.port, w.sim.Port());
  }
}

}  // namespace
}  // namespace korvex::gui
