// What the window's log says when the programmer is not found, is lost during an operation, or
// answers an operation the watchdog has ended.
#include <unistd.h>

#include <QProgressBar>
#include <QTimer>

#include "platform/linux_port_scanner.h"
#include "sim_window_fixture.h"
#include "window_fixture.h"

namespace korvex::gui {
namespace {

using testing::ChooseChip;
using testing::SimWindow;

const QString kNotFound = QString::fromUtf8("未找到设备：");
const QString kNoPort = QString::fromUtf8(
    "未找到设备：no programmer port found (no FTDI USB serial port that opens, none in KORVEX_PORTS)");

// The one line that says why, once the start-up's connect has given up; no other follows.
QString ReasonLine(SimWindow& w) {
  if (!testing::RunUntil([&] { return w.Log().contains(kNotFound); }, 10000)) return {};
  testing::RunUntil([] { return false; }, 300);  // the ticks go on
  const QStringList lines = w.Log().split('\n').filter(kNotFound);
  EXPECT_EQ(lines.size(), 1) << w.Log().toStdString();
  EXPECT_EQ(w.Widget<QLabel>("InfoPanel")->text(), "Device = ??????");
  return lines.value(0);
}

TEST(WindowConnect, NoProgrammerPortNamesWhatWasLeftOut) {
  SimWindow w;
  const std::string missing = w.sim.Directory() + "/ttyVCP9";
  setenv("KORVEX_PORTS", missing.c_str(), 1);
  w.window->show();
  const QString line = ReasonLine(w);
  EXPECT_TRUE(line.contains(kNoPort + "; left out " + QString::fromStdString(missing) + ": no such device"))
      << line.toStdString();
}

// Another program holds the port: the scan leaves it out, a connect on it does not open, and
// both name the holder (this test's own process, besides the simulator's end of the pty).
TEST(WindowConnect, ABusyPortNamesItsHolder) {
  SimWindow w;
  ASSERT_TRUE(w.sim.Ok());
  const QString port = QString::fromStdString(w.sim.Port());
  const QString self = QString("(pid %1)").arg(::getpid());
  {
    QtSerialLine other;
    ASSERT_TRUE(other.Open(w.sim.Port()));
    w.window->show();
    const QString line = ReasonLine(w);
    EXPECT_TRUE(line.contains(kNoPort + "; left out " + port + ": busy (held by ")) << line.toStdString();
    EXPECT_TRUE(line.contains(self)) << line.toStdString();
  }
  QTest::mouseClick(w.Widget<QPushButton>("BtnFresh"), Qt::LeftButton);
  QtSerialLine other;
  ASSERT_TRUE(other.Open(w.sim.Port()));
  QTest::mouseClick(w.Widget<QPushButton>("BitBtnFindDev"), Qt::LeftButton);
  const QStringList lines = w.Log().split('\n');
  ASSERT_GE(lines.size(), 2);
  EXPECT_EQ(lines[lines.size() - 2], QString::fromUtf8("> 查找设备............"));
  EXPECT_TRUE(lines.back().contains(kNotFound + "cannot open " + port + ": busy (held by "))
      << lines.back().toStdString();
  EXPECT_TRUE(lines.back().contains(self)) << lines.back().toStdString();
}

// Permission is not denied to root, who runs the tests: the scan's line comes scripted, with
// the platform's own text.
TEST(WindowConnect, PermissionDeniedGivesTheHint) {
  testing::ScriptedMachine machine;
  machine.scanner.leftOut = {
      DescribeSkip({"/dev/ttyUSB0", SkipReason::PermissionDenied, "Permission denied", ""})};
  machine.window.show();
  QApplication::processEvents();
  const std::vector<std::string>& lines = machine.workbench.log.Lines();
  ASSERT_EQ(lines.size(), 1u);
  const std::string hint =
      kNoPort.toStdString() + "; left out /dev/ttyUSB0: permission denied (join the dialout group";
  EXPECT_NE(lines[0].find(hint), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("install the udev rule 70-korvex715car.rules"), std::string::npos) << lines[0];
  EXPECT_EQ(machine.workbench.log.Severities()[0], LogSeverity::Failure);
}

TEST(WindowConnect, NoAnswerToTheProbeIsSaidOnce) {
  SimWindow w({"--silent-after", "0"});
  ASSERT_TRUE(w.sim.Ok());
  w.window->show();
  const QString line = ReasonLine(w);
  EXPECT_TRUE(line.endsWith(kNotFound + "no programmer answered on " + QString::fromStdString(w.sim.Port()) +
                            " within 2 s"))
      << line.toStdString();
}

TEST(WindowConnect, AnotherDeviceIsNamed) {
  SimWindow w({"--device-name", "Korvex715"});
  ASSERT_TRUE(w.sim.Ok());
  w.window->show();
  const QString line = ReasonLine(w);
  EXPECT_TRUE(line.endsWith(kNotFound + QString::fromStdString(w.sim.Port()) +
                            " answered as another device: \"Korvex715\""))
      << line.toStdString();
}

TEST(WindowConnect, AProgrammerLostMidReadEndsItRed) {
  SimWindow w({"--hangup-after", "10"});  // the probe and nine pieces
  ASSERT_TRUE(w.ShowAndConnect());
  ChooseChip(w, 5, "uPD70F3746x");
  QTest::mouseClick(w.Widget<QAbstractButton>("SpdBtnRdMain"), Qt::LeftButton);
  ASSERT_TRUE(w.workbench->state.busy);
  ASSERT_TRUE(testing::RunUntil([&] { return !w.workbench->state.busy; }, 20000)) << w.Log().toStdString();
  auto* bar = w.Widget<QProgressBar>("ProgBarX");
  EXPECT_EQ(bar->property("barColor").toString(), "red");
  EXPECT_EQ(bar->value(), bar->maximum()) << "not left mid-way";
  EXPECT_TRUE(
      w.Log().endsWith(QString::fromUtf8("> 读取芯片Main Flash......\n> 编程器连接已断开，操作未完成！")))
      << w.Log().toStdString();
  EXPECT_EQ(w.Widget<QLabel>("InfoPanel")->text(), "Device = ??????");
  EXPECT_EQ(w.workbench->state.deviceConnected, 0);
}

// The blank check's reply comes 3 s late, after the watchdog ended the check; the chip
// information read next gets its own answer, behind the late one, which is dropped.
TEST(WindowConnect, ALateReplyIsNotTheNextOperationsAnswer) {
  SimWindow w({"--delay-reply", "2:3000"});
  ASSERT_TRUE(w.ShowAndConnect());
  ChooseChip(w, 5, "uPD70F3746x");
  QTimer* timer1 = w.window->findChild<QTimer*>("Timer1");
  QTest::mouseClick(w.Widget<QAbstractButton>("SpdBtnBlankChk"), Qt::LeftButton);
  ASSERT_TRUE(w.workbench->state.busy);
  timer1->setInterval(0);  // the watchdog's ticks as fast as the event loop turns
  ASSERT_TRUE(testing::RunUntil([&] { return !w.workbench->state.busy; }, 20000));
  ASSERT_TRUE(w.Log().endsWith(QString::fromUtf8("\n> 操作超时！"))) << w.Log().toStdString();
  timer1->setInterval(10);

  QTest::mouseClick(w.Widget<QAbstractButton>("SpdBtnRdChipInfo"), Qt::LeftButton);
  ASSERT_TRUE(w.workbench->state.busy);
  ASSERT_TRUE(testing::RunUntil([&] { return !w.workbench->state.busy; }, 20000)) << w.Log().toStdString();
  const QString log = w.Log();
  EXPECT_TRUE(log.contains(QString::fromUtf8("\n> 丢弃应答：命令0x93，等待的是命令0x9E的应答\n")))
      << log.toStdString();
  EXPECT_TRUE(log.contains(QString::fromUtf8(" 读取芯片信息数据成功！\n"))) << log.toStdString();
  EXPECT_FALSE(log.contains(QString::fromUtf8("数据区为空"))) << "the late answer reached no continuation";
  EXPECT_EQ(w.Widget<QProgressBar>("ProgBarX")->property("barColor").toString(), "blue");
}

}  // namespace
}  // namespace korvex::gui
