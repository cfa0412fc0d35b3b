// The real program on a real X server (Xvfb), driven by xdotool as an operator's keyboard and
// mouse drive it, against a simulated programmer paced at the line's rate. The test sees the
// window only as pixels, as the operator does, and reads the log file the program writes when it
// closes. A screenshot of each step goes to the build folder.
#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <functional>

#include "../sim/sim_process.h"
#include "platform/system_files.h"

namespace korvex {
namespace {

constexpr const char* kMainTitle = "^Korvex715Car Programmer Wizard$";
// Generous: a slow machine shares its cores with the rest of the suite.
constexpr int kWindowTimeoutMs = 30000;
constexpr int kRunTimeoutMs = 120000;

bool WaitFor(const std::function<bool()>& done, int timeoutMs, int pollMs = 50) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > timeoutMs) return false;
    QThread::msleep(pollMs);
  }
  return true;
}

// An X server of its own: Xvfb takes the first free display number and writes it to its output
// once it listens, so tests running side by side never share one.
class XServer {
 public:
  // Empty when it is up, else why it could not start.
  QString Start() {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty()) return "Xvfb is not installed";
    server_.start(xvfb, {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    if (!server_.waitForStarted(kWindowTimeoutMs)) return "Xvfb did not start: " + server_.errorString();
    QByteArray number;
    while (!number.endsWith('\n') && server_.waitForReadyRead(kWindowTimeoutMs)) number += server_.readAll();
    if (!number.endsWith('\n'))
      return "Xvfb did not start: " + QString::fromLocal8Bit(server_.readAllStandardError()).trimmed();
    name_ = ":" + QString::fromLatin1(number.trimmed());
    return {};
  }
  ~XServer() {
    if (server_.state() == QProcess::NotRunning) return;
    server_.terminate();
    if (!server_.waitForFinished(5000)) server_.kill();
    server_.waitForFinished(5000);
  }
  const QString& Name() const { return name_; }

 private:
  QString name_;
  QProcess server_;
};

// The longest unbroken row of the progress bar's chunk colours: a full bar is one row of about
// 336 pixels; text in the same colours never makes more than a few dozen in a row.
struct Bar {
  int blue = 0;
  int red = 0;
};

Bar BarIn(const QImage& shot) {
  Bar bar;
  const QImage image = shot.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    int blue = 0, red = 0;
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = row[x] & 0xFFFFFF;
      blue = p == 0x0000FF ? blue + 1 : 0;
      red = p == 0xFF0000 ? red + 1 : 0;
      bar.blue = std::max(bar.blue, blue);
      bar.red = std::max(bar.red, red);
    }
  }
  return bar;
}

// The bar's inside, 338 pixels less its border: a stage of an automatic run may fill it for a
// moment before the next stage starts again from the left, so a run has ended when the bar
// stays full.
constexpr int kFullBar = 336;
// Longer than any run the log's blue or the panel's red text makes.
constexpr int kTextRun = 40;
constexpr int kSteadyMs = 1500;

struct OperatorAtTheStation : ::testing::Test {
  XServer x;
  simtest::ScratchDir scratch;  // the program's working folder: its log file lands here
  QString dir = QString::fromStdString(scratch.Path());
  simtest::SimProcess sim{{"--line-rate", "--trace", scratch.Path() + "/trace.txt"}};
  QString shots = KORVEX_BINARY_DIR "/tests/gui/window-x11";
  std::unique_ptr<QGuiApplication> app;  // this test's own connection, for screenshots
  QProcess program;
  QString window;
  int shot = 0;

  QProcessEnvironment Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", x.Name());
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("KORVEX_PORTS", QString::fromStdString(sim.Port()));
    env.remove("XAUTHORITY");
    return env;
  }

  // xdotool's output lines; empty when it found nothing or failed.
  QStringList Xdo(const QStringList& args) {
    QProcess xdo;
    xdo.setProcessEnvironment(Environment());
    xdo.start("xdotool", args);
    if (!xdo.waitForFinished(kWindowTimeoutMs) || xdo.exitCode() != 0) return {};
    return QString::fromLocal8Bit(xdo.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  }
  QStringList MainWindows() { return Xdo({"search", "--onlyvisible", "--name", kMainTitle}); }
  // The program's visible windows besides the main one: its dialogs and menus.
  QStringList OtherWindows() {
    QStringList others = Xdo({"search", "--onlyvisible", "--class", "korvex715car"});
    others.removeAll(window);
    return others;
  }
  // Without a window manager nothing moves the keyboard focus: each key goes to the window
  // given it first.
  void Keys(const QString& target, const QStringList& keys) {
    Xdo({"windowfocus", "--sync", target});
    Xdo(QStringList{"key", "--delay", "50"} + keys);
  }
  QString WaitForDialog() {
    QString dialog;
    WaitFor(
        [&] {
          const QStringList others = OtherWindows();
          if (!others.isEmpty()) dialog = others.first();
          return !dialog.isEmpty();
        },
        kWindowTimeoutMs, 100);
    return dialog;
  }

  QImage Grab() { return app->primaryScreen()->grabWindow(window.toULongLong()).toImage(); }
  // A screenshot into the build folder, named for the step.
  QImage Shot(const char* step) {
    const QImage image = Grab();
    image.save(QStringLiteral("%1/%2-%3.png").arg(shots).arg(++shot).arg(step));
    return image;
  }
  bool WaitForBar(const std::function<bool(const Bar&)>& state, int timeoutMs) {
    return WaitFor([&] { return state(BarIn(Grab())); }, timeoutMs, 100);
  }
  // The end of a run: the bar full in one colour, and staying so.
  bool WaitForEnd(int Bar::*colour) {
    QElapsedTimer full;
    return WaitFor(
        [&] {
          if (BarIn(Grab()).*colour < kFullBar)
            full.invalidate();
          else if (!full.isValid())
            full.start();
          return full.isValid() && full.elapsed() >= kSteadyMs;
        },
        kRunTimeoutMs, 100);
  }

  QString Prop(const char* name) {
    QProcess xprop;
    xprop.setProcessEnvironment(Environment());
    xprop.start("xprop", {"-id", window, name});
    xprop.waitForFinished(kWindowTimeoutMs);
    return QString::fromLocal8Bit(xprop.readAllStandardOutput());
  }

  void TearDown() override {
    if (program.state() != QProcess::NotRunning) {
      program.kill();
      program.waitForFinished(5000);
    }
  }
};

TEST_F(OperatorAtTheStation, ConnectsLoadsRunsIsRefusedALoadMidRunLosesTheProgrammerAndWritesTheLogAtClose) {
  const QString why = x.Start();
  if (!why.isEmpty())
    GTEST_SKIP() << "no X server could start, the window is not driven: " << why.toStdString();
  ASSERT_FALSE(QStandardPaths::findExecutable("xdotool").isEmpty()) << "scripts/setup.sh installs xdotool";
  ASSERT_TRUE(sim.Ok());
  ASSERT_TRUE(QDir().mkpath(shots));
  for (const QString& old : QDir(shots).entryList({"*.png"})) QFile::remove(shots + "/" + old);
  qputenv("DISPLAY", x.Name().toLocal8Bit());
  qputenv("QT_QPA_PLATFORM", "xcb");
  static int argc = 1;
  static char name[] = "window_x11_test";
  static char* argv[] = {name, nullptr};
  app = std::make_unique<QGuiApplication>(argc, argv);

  const QString firmware = dir + "/firmware.hex";
  ASSERT_EQ(QProcess::execute("srec_cat", {"-generate", "0", "0x4000", "-repeat-string",
                                           "Korvex715Car sample image. ", "-o", firmware, "-intel"}),
            0);

  // Start-up: the window comes up and finds the programmer on the simulator's port.
  program.setProcessEnvironment(Environment());
  program.setWorkingDirectory(dir);
  program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  program.start(KORVEX_WINDOW_PROGRAM, QStringList{});
  ASSERT_TRUE(WaitFor([&] { return !MainWindows().isEmpty(); }, kWindowTimeoutMs, 100)) << "no main window";
  window = MainWindows().first();
  ASSERT_TRUE(WaitFor([&] { return QFile(dir + "/trace.txt").size() > 0; }, kWindowTimeoutMs))
      << "the simulator saw no probe";
  Shot("connected");

  // A window that cannot grow offers no maximise: the Motif hints have neither the button nor
  // the function, and the size hints fix the size.
  const QRegularExpressionMatch motif =
      QRegularExpression(R"(= (0x[0-9a-f]+), (0x[0-9a-f]+), (0x[0-9a-f]+))").match(Prop("_MOTIF_WM_HINTS"));
  ASSERT_TRUE(motif.hasMatch());
  EXPECT_EQ(motif.captured(2).toUInt(nullptr, 16) & 0x10, 0u) << "maximise function";
  EXPECT_EQ(motif.captured(3).toUInt(nullptr, 16) & 0x40, 0u) << "maximise button";
  const QString hints = Prop("WM_NORMAL_HINTS");
  const QString minimum = QRegularExpression("minimum size: (\\d+ by \\d+)").match(hints).captured(1);
  EXPECT_FALSE(minimum.isEmpty()) << hints.toStdString();
  EXPECT_EQ(minimum, QRegularExpression("maximum size: (\\d+ by \\d+)").match(hints).captured(1));

  // The chip button beside the chip name; in the dialog: the series list, series 5, its
  // second chip, OK.
  Xdo({"mousemove", "--window", window, "261", "156", "click", "1"});
  Xdo({"mousemove", "1010", "760"});  // off the window: no hover effects in the screenshots
  const QString chips = WaitForDialog();
  ASSERT_FALSE(chips.isEmpty()) << "the chip selection dialog did not come up";
  Keys(chips, {"shift+Tab", "Down", "Down", "Down", "Down", "Down", "Tab", "Down", "Return"});
  ASSERT_TRUE(WaitFor([&] { return OtherWindows().isEmpty(); }, kWindowTimeoutMs, 100));

  // F3: the open dialog takes the file name typed.
  Keys(window, {"F3"});
  const QString open = WaitForDialog();
  ASSERT_FALSE(open.isEmpty()) << "F3 brought no open dialog";
  Xdo({"windowfocus", "--sync", open});
  Xdo({"type", "--delay", "5", firmware});
  Keys(open, {"Return"});
  ASSERT_TRUE(WaitFor([&] { return OtherWindows().isEmpty(); }, kWindowTimeoutMs, 100));
  Shot("loaded");

  // F5: the automatic run goes to a full blue bar.
  Keys(window, {"F5"});
  ASSERT_TRUE(WaitForBar([](const Bar& b) { return b.blue > 0 && b.blue < kFullBar; }, kWindowTimeoutMs))
      << "F5 started no run";
  Shot("running");
  ASSERT_TRUE(WaitForEnd(&Bar::blue));
  EXPECT_LT(BarIn(Shot("done")).red, kTextRun);

  // A second run: F3 pressed while it runs opens no dialog. The bar moving on afterwards shows
  // the key was taken in; a dialog it opened would have come up before.
  Keys(window, {"F5"});
  int before = 0;
  ASSERT_TRUE(WaitForBar(
      [&](const Bar& b) {
        before = b.blue;
        return b.blue > 0 && b.blue < kFullBar - 40;
      },
      kWindowTimeoutMs))
      << "the second F5 started no run";
  Keys(window, {"F3"});
  ASSERT_TRUE(WaitForBar([&](const Bar& b) { return b.blue >= before + 20; }, kRunTimeoutMs));
  EXPECT_EQ(OtherWindows(), QStringList{}) << "a load was let in during the run";
  Shot("load-refused");

  // The programmer goes away mid-run: the bar ends red, not frozen blue half-way.
  ASSERT_EQ(OtherWindows(), QStringList{});
  EXPECT_LT(BarIn(Grab()).blue, kFullBar) << "the run ended before the programmer could be taken away";
  sim.Stop();
  ASSERT_TRUE(WaitForEnd(&Bar::red)) << "the bar did not turn red when the programmer was lost";
  EXPECT_LT(BarIn(Shot("programmer-lost")).blue, kTextRun);

  // Closing through the menu: "文件(&F)", "退出系统(&X)". The log file is written, and the
  // process ends as soon as its window has gone.
  Keys(window, {"alt+f"});
  ASSERT_FALSE(WaitForDialog().isEmpty()) << "alt+f opened no menu";
  Shot("exit-menu");
  QElapsedTimer sinceKey, sinceGone;
  sinceKey.start();
  Xdo({"key", "x"});
  ASSERT_TRUE(WaitFor([&] { return MainWindows().isEmpty(); }, kWindowTimeoutMs, 1));
  sinceGone.start();
  ASSERT_TRUE(program.waitForFinished(kWindowTimeoutMs));
  const double closeToExit = sinceGone.nsecsElapsed() / 1e9;
  std::printf("close-to-exit: %.3f s from the window gone to the process ended, %.3f s from the key\n",
              closeToExit, sinceKey.nsecsElapsed() / 1e9);
  RecordProperty("close_to_exit_ms", static_cast<int>(closeToExit * 1000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);

  const QStringList logs = QDir(dir).entryList({"CAR_*.log"}, QDir::Files);
  ASSERT_EQ(logs.size(), 1) << "closing writes one log file";
  SystemFiles files;
  const auto lines = files.ReadTextLines((dir + "/" + logs[0]).toStdString());
  ASSERT_TRUE(lines);
  auto count = [&](const std::string& text) {
    return std::ranges::count_if(*lines,
                                 [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  EXPECT_EQ(count("找到设备：Korvex715Car!"), 1);
  EXPECT_EQ(count("> 芯片 \"uPD70F3746x\" 已选择！"), 1);
  EXPECT_EQ(count("> 加载目标文件\"" + firmware.toStdString() + "\"！"), 1)
      << "only the load before the runs";
  EXPECT_EQ(count("Mian Flash数据校验成功！"), 1);
  EXPECT_EQ(count("> 编程器连接已断开，操作未完成！"), 1);
}

}  // namespace
}  // namespace korvex
