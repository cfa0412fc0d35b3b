#include "gui/main_window.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "layout_check.h"
#include "modal.h"
#include "window_fixture.h"

namespace korvex::gui {
namespace {

using testing::Child;

struct MainWindowTest : ::testing::Test {
  testing::ScriptedMachine machine;
  MainWindow& window = machine.window;

  void SetUp() override {
    window.show();
    QApplication::processEvents();
  }

  // Every page of the programming-control tabs, each shown once.
  QStringList ProblemsOnEveryBurnPage() {
    QStringList problems;
    auto* burn = Child<QTabWidget>(&window, "PageControlBurn");
    for (int page = 0; page < burn->count(); ++page) {
      machine.workbench.controls.PageControlBurn.activePage = page;
      window.Refresh();
      QApplication::processEvents();
      problems << testing::LayoutProblems(&window);
    }
    problems.removeDuplicates();
    return problems;
  }
};

TEST_F(MainWindowTest, IsTheFixedWindowOfTheDesign) {
  EXPECT_EQ(window.windowTitle(), "Korvex715Car Programmer Wizard");
  EXPECT_EQ(window.centralWidget()->size(), QSize(760, 579));
  EXPECT_EQ(window.size(), QSize(760, 579 + window.menuBar()->height()));
  EXPECT_EQ(window.minimumSize(), window.maximumSize());
  EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
}

TEST_F(MainWindowTest, ToolBarStartsWithTheDesignedButtons) {
  struct Case {
    const char* name;
    const char* caption;
    bool visible, enabled;
  } cases[] = {
      {"SpdBtnExit", "退出", true, true},        {"SpdBtnOpen", "&加载", true, true},
      {"SpdBtnRdMain", "读Main Flash", true, true}, {"SpdBtnRdData", "读Data Flash", true, false},
      {"SpdBtnRdE2x", "读E2 Data", false, true},  {"SpdBtnErase", "擦除", false, true},
      {"SpdBtnAuto", "自动", false, true},         {"SpeedButton1", "打开工程", false, true},
  };
  for (const Case& c : cases) {
    auto* button = Child<QToolButton>(&window, c.name);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), QString::fromUtf8(c.caption)) << c.name;
    EXPECT_EQ(button->isVisible(), c.visible) << c.name;
    EXPECT_EQ(button->isEnabled(), c.enabled) << c.name;
  }
  EXPECT_EQ(Child<QToolButton>(&window, "SpdBtnProg")->toolTip(), QString::fromUtf8("对目标MCU进行代码的烧写"));
}

TEST_F(MainWindowTest, MenusCarryTheirShortcutsAndStartStates) {
  struct Case {
    const char* name;
    const char* shortcut;
    bool visible, enabled;
  } cases[] = {
      {"Execute1", "F3", true, true},      {"SaveFile1", "F2", true, true},   {"Download1", "F4", true, true},
      {"AutoProg1", "F5", true, true},     {"BlankCheck1", "F7", true, true}, {"Verify1", "F10", true, true},
      {"About1", "F1", true, true},        {"DataFlashBLC", "", true, false}, {"LoadE2Data1", "", false, true},
      {"WriteOption1", "", false, true},   {"LoadProjectFile1", "", false, true},
  };
  for (const Case& c : cases) {
    auto* action = window.findChild<QAction*>(c.name);
    ASSERT_TRUE(action) << c.name;
    EXPECT_EQ(action->shortcut(), QKeySequence(c.shortcut)) << c.name;
    EXPECT_EQ(action->isVisible(), c.visible) << c.name;
    if (c.visible) EXPECT_EQ(action->isEnabled(), c.enabled) << c.name;
  }
  auto* e2 = window.findChild<QAction*>("E2Command1");
  ASSERT_TRUE(e2);
  EXPECT_FALSE(e2->isVisible());
}

TEST_F(MainWindowTest, ViewPagesShowTheSettingsFirstWithTheFlashTabsHidden) {
  auto* pages = Child<QTabWidget>(&window, "ViewPage");
  ASSERT_EQ(pages->count(), 4);
  EXPECT_EQ(pages->currentIndex(), 0);
  EXPECT_EQ(pages->tabText(0), QString::fromUtf8("芯片设置"));
  EXPECT_EQ(pages->tabText(1), QString::fromUtf8("芯片主数据"));
  EXPECT_FALSE(pages->isTabVisible(2));
  EXPECT_FALSE(pages->isTabVisible(3));
  auto* burn = Child<QTabWidget>(&window, "PageControlBurn");
  EXPECT_FALSE(burn->isTabVisible(kPageSN));
  EXPECT_EQ(burn->tabText(kPageSignal), QString::fromUtf8("信号输出控制"));
}

TEST_F(MainWindowTest, StatusBarAndDevicePanelShowTheirStartTexts) {
  EXPECT_EQ(Child<QLabel>(&window, "StatusBar1_0")->text(), QString::fromUtf8("文件校验和："));
  EXPECT_EQ(Child<QLabel>(&window, "StatusBar1_0")->width(), 180);
  EXPECT_EQ(Child<QLabel>(&window, "StatusBar1_2")->text(), QString::fromUtf8("联机计数器：0"));
  EXPECT_EQ(Child<QLabel>(&window, "InfoPanel")->text(), "Device = ??????");
}

TEST_F(MainWindowTest, BlankOrReturnAnywhereStartsTheAutomaticRunAndStillReachesTheControl) {
  int runs = 0;
  machine.workbench.controls.SpdBtnAuto.onClick = [&] { ++runs; };
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  auto* secu = Child<QCheckBox>(&window, "ChkBoxSecu");
  secu->setFocus();
  QTest::keyClick(secu, Qt::Key_Space);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(machine.workbench.controls.ChkBoxSecu.checked);  // the box got the blank too

  auto* fileInfo = Child<QLineEdit>(&window, "FileInfoEdit");
  fileInfo->setFocus();
  QTest::keyClick(fileInfo, Qt::Key_Return);
  QTest::keyClick(fileInfo, Qt::Key_A);
  EXPECT_EQ(runs, 2);
}

TEST_F(MainWindowTest, TheLogFollowsItsLinesAndItsPopupMenuActsOnThem) {
  machine.workbench.log.Append("> one");
  machine.workbench.log.Append("> two");
  window.Refresh();
  auto* memo = Child<QPlainTextEdit>(&window, "InfoMemo");
  EXPECT_EQ(memo->toPlainText(), "> one\n> two");
  EXPECT_TRUE(memo->isReadOnly());

  QAction* copy = window.findChild<QAction*>("Copy1");
  ASSERT_TRUE(copy);
  EXPECT_TRUE(memo->actions().contains(copy));
  copy->trigger();
  EXPECT_EQ(memo->textCursor().selectedText(), QString("> one") + QChar::ParagraphSeparator + "> two");

  window.findChild<QAction*>("ClearInformation1")->trigger();
  machine.workbench.log.Append("> three");
  window.Refresh();
  EXPECT_EQ(memo->toPlainText(), "> three");
}

TEST_F(MainWindowTest, ExitClosesTheWindowThroughTheWorkbench) {
  QTest::mouseClick(Child<QToolButton>(&window, "SpdBtnExit"), Qt::LeftButton);
  EXPECT_FALSE(window.isVisible());
}

TEST_F(MainWindowTest, TheProjectEntriesShowOnRequestAndRunTheProjectCommands) {
  machine.workbench.ShowProjectEntries();
  window.Refresh();
  QApplication::processEvents();
  auto* button = Child<QToolButton>(&window, "SpeedButton1");
  auto* load = window.findChild<QAction*>("LoadProjectFile1");
  auto* save = window.findChild<QAction*>("SavetoProject1");
  ASSERT_TRUE(load && save);
  EXPECT_TRUE(button->isVisible());
  EXPECT_TRUE(load->isVisible());
  EXPECT_TRUE(save->isVisible());

  QTest::mouseClick(button, Qt::LeftButton);
  load->trigger();
  ASSERT_EQ(machine.dialogs.openRequests.size(), 2u);
  EXPECT_EQ(machine.dialogs.openRequests[1].title, "Open Korvex715xx Project File");
  save->trigger();
  EXPECT_EQ(machine.dialogs.Texts(), (std::vector<std::string>{"未选择并确认芯片型号！"}));
  EXPECT_EQ(ProblemsOnEveryBurnPage(), QStringList());
}

// Every control of the model, read from its header, so that a control added there without a
// widget here is noticed.
QStringList ControlNames() {
  QFile header(KORVEX_SOURCE_DIR "/src/common/controls.h");
  EXPECT_TRUE(header.open(QIODevice::ReadOnly));
  static const QRegularExpression member(
      "^\\s+(Button|MenuItem|CheckBox|RadioButton|RadioGroup|ComboBox|SpinEdit|Edit|Label|Panel|GroupBox|"
      "TabSheet|PageControl|ProgressBar|StatusBar|StringGrid|ListBox) (\\w+)",
      QRegularExpression::MultilineOption);
  QStringList names;
  for (const auto& match : member.globalMatch(QString::fromUtf8(header.readAll()))) names << match.captured(2);
  return names;
}

TEST_F(MainWindowTest, EveryControlOfTheModelHasItsWidgetOrAction) {
  // Fields the configuration frame carries and the window never shows.
  const QStringList neverShown = {"ProductEdit", "DateEdit", "VerEdit"};
  const QStringList names = ControlNames();
  ASSERT_GT(names.size(), 100);
  for (const QString& name : names) {
    if (neverShown.contains(name)) continue;
    EXPECT_TRUE(window.findChild<QObject*>(name)) << name.toStdString();
  }
}

TEST_F(MainWindowTest, NothingIsClippedOrOverlapsAtTheDesignedSize) {
  EXPECT_EQ(ProblemsOnEveryBurnPage(), QStringList());
}

}  // namespace
}  // namespace korvex::gui
