#include "gui/main_window.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>

#include "common/version.h"
#include "gui/info_memo.h"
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
    machine.workbench.log.Clear();  // the start-up's line: no programmer on the scripted machine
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
  const QPoint offCentre = window.frameGeometry().center() - window.screen()->availableGeometry().center();
  EXPECT_LE(offCentre.manhattanLength(), 1) << offCentre.x() << "," << offCentre.y();

  auto* timer1 = window.findChild<QTimer*>("Timer1");
  ASSERT_TRUE(timer1);
  EXPECT_EQ(timer1->interval(), 10);
  EXPECT_FALSE(timer1->isActive());
}

TEST_F(MainWindowTest, NamesTheDesktopEntryThatIsInstalledForIt) {
  const QString id = QGuiApplication::desktopFileName();
  EXPECT_EQ(id.toStdString(), kApplicationId);
  EXPECT_TRUE(QFile::exists(QStringLiteral(KORVEX_SOURCE_DIR "/packaging/") + id + ".desktop"))
      << id.toStdString();
}

TEST_F(MainWindowTest, ToolBarStartsWithTheDesignedButtonsLeftToRight) {
  struct Case {
    const char* name;
    const char* caption;
    const char* hint;
    bool visible, enabled;
  } cases[] = {
      {"SpdBtnExit", "退出", "Exit Application", true, true},
      {"SpdBtnOpen", "&加载", "Load Object File", true, true},
      {"SpdBtnRdMain", "读Main Flash", "读取芯片数据到电脑缓冲", true, true},
      {"SpdBtnRdData", "读Data Flash", "读取芯片数据到电脑缓冲", true, false},
      {"SpdBtnRdChipInfo", "读芯片信息", "读取芯片数据到电脑缓冲", true, true},
      {"SpdBtnRdE2x", "读E2 Data", "读取芯片E2数据到电脑缓冲", false, true},
      {"SpdBtnBlankChk", "查空", "目标MCU Flash查空", true, true},
      {"SpdBtnProg", "编程", "对目标MCU进行代码的烧写", true, true},
      {"SpdBtnVerify", "校验", "目标MCU编程结果校验", true, true},
      {"SpdBtnErase", "擦除", "在线擦除目标MCU Flash", false, true},
      {"SpdBtnDownLoad", "下载", "下载目标程序到编程器的FLASH中", false, true},
      {"SpdBtnAuto", "自动", "自动完成擦除等一系列操作", false, true},
      {"SpeedButton1", "打开工程", "Load Object File", false, true},
  };
  int right = -1;
  for (const Case& c : cases) {
    auto* button = Child<QToolButton>(&window, c.name);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), QString::fromUtf8(c.caption)) << c.name;
    EXPECT_EQ(button->toolTip(), QString::fromUtf8(c.hint)) << c.name;
    EXPECT_EQ(button->isVisible(), c.visible) << c.name;
    EXPECT_EQ(button->isEnabled(), c.enabled) << c.name;
    if (!c.visible) continue;
    EXPECT_GT(button->x(), right) << c.name;
    right = button->geometry().right();
  }
}

TEST_F(MainWindowTest, MenusCarryTheirShortcutsAndStartStates) {
  struct Case {
    const char* name;
    const char* shortcut;
    bool visible, enabled;
  } cases[] = {
      {"Execute1", "F3", true, true},        {"SaveFile1", "F2", true, true},
      {"Download1", "F4", true, true},       {"AutoProg1", "F5", true, true},
      {"BlankCheck1", "F7", true, true},     {"Erase1", "F8", true, true},
      {"Program1", "F9", true, true},        {"Verify1", "F10", true, true},
      {"About1", "F1", true, true},          {"DataFlashBLC", "", true, false},
      {"LoadE2Data1", "", false, true},      {"WriteOption1", "", false, true},
      {"LoadProjectFile1", "", false, true},
  };
  for (const Case& c : cases) {
    auto* action = window.findChild<QAction*>(c.name);
    ASSERT_TRUE(action) << c.name;
    EXPECT_EQ(action->shortcut(), QKeySequence(c.shortcut)) << c.name;
    EXPECT_EQ(action->isVisible(), c.visible) << c.name;
    if (c.visible) {
      EXPECT_EQ(action->isEnabled(), c.enabled) << c.name;
    }
  }
  auto* e2 = window.findChild<QAction*>("E2Command1");
  ASSERT_TRUE(e2);
  EXPECT_FALSE(e2->isVisible());
}

TEST_F(MainWindowTest, MenusHoldTheirEntriesInTheDesignedOrder) {
  // "-" is a separator; hidden entries are listed where they stand.
  const std::vector<QStringList> expected = {
      {"文件(&F)", "加载Main Flash 数据文件(&L)", "保存Main Flash 数据到文件(&S)", "-",
       "加载Data Flash 数据文件", "保存Data Flash 数据到文件", "加载E2 Data 数据文件",
       "保存E2 Data 数据到文件", "-", "加载工程文件(&P)", "保存到工程文件(&J)", "-", "退出系统(&X)"},
      {"命令和执行(&E)",
       "下载到编程器(&D)",
       "-",
       "启动自动编程(&A)",
       "-",
       "芯片查空(&B)",
       "芯片擦除(&E)",
       "芯片编程(&P)",
       "芯片数据校验(&V)",
       "-",
       "Data Flash 数据区查空",
       "Data Flash数据区擦除",
       "Data Flash数据区编程",
       "Data Flash数据区校验",
       "-",
       "读取Main Flash数据",
       "读取Data Flash数据",
       "读取芯片Check Sum数据",
       "-",
       "读取芯片信息数据(&I)",
       "写配置和Option数据"},
      {"E2 Command", "E2 Erase", "E2 Program", "E2 Read"},
      {"帮助(&H)", "关于"},
  };
  std::vector<QStringList> shown;
  for (QAction* title : window.menuBar()->actions()) {
    QStringList entries = {title->text()};
    for (QAction* entry : title->menu()->actions()) entries << (entry->isSeparator() ? "-" : entry->text());
    shown.push_back(entries);
  }
  EXPECT_EQ(shown, expected);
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
  struct Case {
    const char* name;
    const char* text;
    int width;
  } cases[] = {{"StatusBar1_0", "文件校验和：", 180},
               {"StatusBar1_1", "芯片校验和：", 180},
               {"StatusBar1_2", "联机计数器：0", 120}};
  for (const Case& c : cases) {
    auto* panel = Child<QLabel>(&window, c.name);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->text(), QString::fromUtf8(c.text));
    EXPECT_EQ(panel->width(), c.width) << c.name;
  }
  EXPECT_EQ(Child<QLabel>(&window, "InfoPanel")->text(), "Device = ??????");
}

TEST_F(MainWindowTest, TheLogIsBlueTwelvePointInAFontWithTheChineseTextsAndThePanelRedBold) {
  auto* memo = Child<QPlainTextEdit>(&window, "InfoMemo");
  const QFontInfo used(memo->font());
  EXPECT_EQ(used.pointSize(), 12);
  EXPECT_TRUE(QFontDatabase::writingSystems(used.family()).contains(QFontDatabase::SimplifiedChinese))
      << used.family().toStdString();
  EXPECT_EQ(memo->palette().color(QPalette::Text), QColor(Qt::blue));

  auto* panel = Child<QLabel>(&window, "InfoPanel");
  EXPECT_TRUE(panel->font().bold());
  EXPECT_EQ(panel->palette().color(panel->foregroundRole()), QColor(Qt::red));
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

// Failures red, warnings dark orange, the rest in the memo's blue, after a clear too; the
// text itself stays plain.
TEST_F(MainWindowTest, TheLogShowsEachLineInTheColourOfItsSeverity) {
  InfoLog& log = machine.workbench.log;
  auto* memo = Child<QPlainTextEdit>(&window, "InfoMemo");
  auto colourOfLine = [&](int line) {
    const QTextBlock block = memo->document()->findBlockByNumber(line);
    const QTextCharFormat format = block.begin().fragment().charFormat();
    return format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color()
                                                            : memo->palette().color(QPalette::Text);
  };
  for (int round = 0; round < 2; ++round) {
    log.Append("> 开始芯片擦除......");
    log.Append("> 操作超时！", LogSeverity::Failure);
    log.Append("> 警告：文件中有5字节数据超出缓冲区范围，未加载！", LogSeverity::Warning);
    log.Append("> 擦除芯片操作成功！");
    window.Refresh();
    EXPECT_EQ(memo->toPlainText().split('\n').size(), 4);
    EXPECT_EQ(colourOfLine(0), QColor(Qt::blue));
    EXPECT_EQ(colourOfLine(1), QColor(Qt::red));
    EXPECT_EQ(colourOfLine(2), kWarningColour);
    EXPECT_EQ(colourOfLine(3), QColor(Qt::blue)) << "a line after a coloured one is blue again";
    log.Clear();
  }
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
  for (const auto& match : member.globalMatch(QString::fromUtf8(header.readAll())))
    names << match.captured(2);
  return names;
}

// The ID code boxes show the loaded file's bytes; typed text would be read by nothing.
TEST_F(MainWindowTest, TheIdCheckAndOfsBoxesOnlyShowTheLoadedFilesValues) {
  Controls& c = machine.workbench.controls;
  c.PanelRensas.visible = true;
  window.Refresh();
  for (const char* name : {"EditKey1", "EditKey4", "EditKey7", "EditOFS"}) {
    auto* edit = Child<QLineEdit>(&window, name);
    EXPECT_TRUE(edit->isReadOnly()) << name;
    edit->setFocus();
    QTest::keyClicks(edit, "ZZ-1");
    EXPECT_EQ(edit->text(), "FF") << name;
  }
  EXPECT_EQ(c.EditKey4.text, "FF");
  EXPECT_EQ(c.EditOFS.text, "FF");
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
