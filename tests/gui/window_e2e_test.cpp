// The window against a simulated programmer on a pseudo-terminal, as an operator sees it.
#include <QDirIterator>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include "layout_check.h"
#include "sim_window_fixture.h"

namespace korvex::gui {
namespace {

using testing::Child;
using testing::OnNextModal;
using testing::SimWindow;

// The chip the operator picks through the chip selection dialog.
void ChooseChip(SimWindow& w, int series, const char* chip) {
  OnNextModal([&](QWidget* d) {
    Child<QListWidget>(d, "ListBoxSeries")->setCurrentRow(series);
    auto* chips = Child<QListWidget>(d, "ListBoxChips");
    const auto found = chips->findItems(QString::fromUtf8(chip), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    chips->setCurrentItem(found[0]);
    QTest::mouseClick(Child<QPushButton>(d, "BitBtnOK"), Qt::LeftButton);
  });
  QTest::mouseClick(w.Widget<QPushButton>("DevButton"), Qt::LeftButton);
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
  EXPECT_TRUE(w.Log().contains(QString::fromUtf8("> 芯片 \"uPD70F3746x\" 已选择！ "))) << w.Log().toStdString();
  EXPECT_TRUE(w.Log().contains(QString(49, '-')));
}

TEST(WindowWithProgrammer, DialogsOpenFromTheirControls) {
  SimWindow w;
  ASSERT_TRUE(w.ShowAndConnect());
  QString title;
  OnNextModal([&](QWidget* d) {
    title = d->windowTitle();
    QTest::mouseClick(Child<QPushButton>(d, "OKButton"), Qt::LeftButton);
  });
  QTest::keyClick(w.window.get(), Qt::Key_F1);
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
  } cases[] = {{17, "uPD70F3554x", "PanelNEC"}, {21, "R5F64514xFD", "PanelRensas"}, {5, "uPD70F3746x", "PanelNEC"}};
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.workbench->state.deviceConnected == 1; }, 3000));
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

}  // namespace
}  // namespace korvex::gui
