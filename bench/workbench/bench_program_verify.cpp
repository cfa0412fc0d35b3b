// Programs, verifies and reads back the largest chip (2048 KB) end to end: the workbench over the
// real serial line and a pseudo-terminal to a korvex715car-sim process, unpaced, paced at
// 1,000,000 baud 8N2, and paced behind the model of a USB-serial bridge whose settings the host
// writes as it would on a station (its sysfs root is a scratch tree holding the simulator's
// latency_timer and event_char files): refused (the bridge keeps its 16 ms timer), the timer at
// 1 ms, and the event character. Each run is printed beside the line's own minimum: every byte on
// the wire both ways at 11 us, plus the verify pause of the automatic run.
//
// Goals: with the event character, programming (automatic run) and read-back each within 2% of
// the minimum; unpaced, the host's share per frame far below the line time of a frame. The
// refused and 1 ms figures back the host's advice when it cannot set the bridge.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cli/settings_options.h"
#include "platform/qt_serial_line.h"
#include "platform/system_clock.h"
#include "platform/system_files.h"
#include "platform/system_random.h"
#include "platform/usb_serial_latency.h"
#include "workbench/workbench.h"

extern char** environ;

namespace korvex {
namespace {

namespace fs = std::filesystem;

constexpr double kByteTimeUs = 11.0;  // 1 start, 8 data and 2 stop bits at 1,000,000 baud
constexpr double kVerifyPauseUs = Operations::kVerifyPauseMs * 1000.0;
constexpr const char* kLargestChip = "uPD70F3426x";
constexpr size_t kLargestChipBytes = 2048 * 1024;

// The serial line, counting the bytes and frames that cross it.
class CountingLine : public SerialLine, public SerialEvents {
 public:
  size_t written = 0, received = 0, frames = 0;

  bool Open(const std::string& port) override { return line_.Open(port); }
  void Close() override { line_.Close(); }
  bool IsOpen() const override { return line_.IsOpen(); }
  std::string OpenNote() const override { return line_.OpenNote(); }
  void Write(const uint8_t* data, size_t length) override {
    written += length;
    ++frames;
    line_.Write(data, length);
  }
  void SetEvents(SerialEvents* events) override {
    events_ = events;
    line_.SetEvents(events ? this : nullptr);
  }
  void Comm1ReceiveData(const uint8_t* data, size_t length) override {
    received += length;
    events_->Comm1ReceiveData(data, length);
  }
  void Comm1RequestHangup() override { events_->Comm1RequestHangup(); }

 private:
  QtSerialLine line_;
  SerialEvents* events_ = nullptr;
};

class OnePort : public PortScanner {
 public:
  explicit OnePort(std::string port) : port_(std::move(port)) {}
  std::vector<std::string> ScanPorts() override { return {port_}; }

 private:
  std::string port_;
};

class BenchDialogs : public cli::CliDialogs {
 public:
  std::string openPath;
  FileDialogResult OpenFile(const FileDialogRequest& request) override {
    return {true, openPath, request.filterIndex};
  }
};

// A korvex715car-sim process on a pty linked at `link`.
class Sim {
 public:
  Sim(const std::string& program, const std::string& link, const std::vector<std::string>& options) {
    std::vector<std::string> args = {program, "--link", link};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The simulator prints its port; the bench prints its own lines only.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, argv[0], &quiet, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&quiet);
    for (int i = 0; i < 300 && pid_ > 0 && !fs::exists(link); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ~Sim() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  bool Ok() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

// Runs the event loop until `done` holds, ticking the operation timer every 10 ms.
void RunUntil(Workbench& wb, const std::function<bool()>& done) {
  QEventLoop loop;
  QTimer timer1;
  QObject::connect(&timer1, &QTimer::timeout, &loop, [&] {
    wb.link.Timer1Timer();
    if (done()) loop.quit();
  });
  timer1.start(10);
  loop.exec();
}

// How a bridge setting meets the host: not there, one the host may write, or one it may not.
enum class Attribute { None, Writable, Refused };

struct Mode {
  const char* name;
  bool paced;
  Attribute timer, eventChar;  // both None: no bridge between programmer and host
};

const Mode kModes[] = {
    {"unpaced", false, Attribute::None, Attribute::None},
    {"paced", true, Attribute::None, Attribute::None},
    {"refused", true, Attribute::Refused, Attribute::Refused},
    {"timer 1 ms", true, Attribute::Writable, Attribute::Refused},
    {"event char", true, Attribute::Writable, Attribute::Writable},
};
constexpr double kGoalRatio = 1.02;

// The bridge's attributes for the simulator and, once the port's kernel name is known, the
// host's sysfs tree that shows them under that name. A refused attribute is a directory, which
// no one, root included, may write; the simulator then keeps the bridge's default.
class BridgeTree {
 public:
  BridgeTree(const fs::path& dir, const Mode& mode) : root_(dir / "sys"), attributes_(dir / "bridge") {
    fs::create_directories(attributes_);
    Make("latency_timer", mode.timer, "16\n");
    Make("event_char", mode.eventChar, "0\n");
  }
  std::vector<std::string> SimOptions() const {
    return {"--latency-timer", (attributes_ / "latency_timer").string(), "--event-char",
            (attributes_ / "event_char").string()};
  }
  void ShowTo(const std::string& port) const {
    const fs::path devices = root_ / "bus/usb-serial/devices";
    fs::create_directories(devices);
    fs::create_directory_symlink(attributes_, devices / KernelPortName(port));
    ::setenv("KORVEX_SYSFS_ROOT", root_.c_str(), 1);
  }
  ~BridgeTree() { ::unsetenv("KORVEX_SYSFS_ROOT"); }

 private:
  void Make(const char* name, Attribute kind, const char* content) const {
    if (kind == Attribute::Writable) std::ofstream(attributes_ / name) << content;
    if (kind == Attribute::Refused) fs::create_directory(attributes_ / name);
  }
  fs::path root_, attributes_;
};

struct Figures {
  size_t frames, written, received;
  double wallUs, minimumUs;
  double Ratio() const { return wallUs / minimumUs; }
};

// Runs one operation to its end and measures it; true when it logged `success`.
bool Measure(Workbench& wb, CountingLine& line, void (Operations::*command)(), double pauseUs,
             const char* success, Figures& out) {
  line.written = line.received = line.frames = 0;
  const size_t logged = wb.log.Lines().size();
  const auto start = std::chrono::steady_clock::now();
  (wb.operations.*command)();
  RunUntil(wb, [&] { return !wb.state.busy; });
  out.wallUs = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  out.frames = line.frames;
  out.written = line.written;
  out.received = line.received;
  out.minimumUs = static_cast<double>(line.written + line.received) * kByteTimeUs + pauseUs;
  const auto& lines = wb.log.Lines();
  return std::any_of(lines.begin() + static_cast<long>(std::min(logged, lines.size())), lines.end(),
                     [&](const std::string& l) { return l.ends_with(success); });
}

void Print(const char* what, bool ok, const Figures& f) {
  std::printf(
      "  %-15s %s: %zu frames, %zu bytes out, %zu bytes in; wall %.1f ms, line minimum %.1f ms (%.3fx)\n",
      what, ok ? "ok" : "FAILED", f.frames, f.written, f.received, f.wallUs / 1000, f.minimumUs / 1000,
      f.Ratio());
}

bool RunMode(const std::string& simProgram, const fs::path& dir, const Mode& mode,
             const std::vector<char>& image) {
  const fs::path modeDir = dir / std::to_string(&mode - kModes);
  fs::create_directories(modeDir);
  const bool bridge = mode.timer != Attribute::None || mode.eventChar != Attribute::None;
  std::optional<BridgeTree> tree;
  std::vector<std::string> options;
  if (mode.paced) options.push_back("--line-rate");
  if (bridge) {
    tree.emplace(modeDir, mode);
    for (const std::string& option : tree->SimOptions()) options.push_back(option);
  }
  const std::string link = (modeDir / "ttyVCP0").string();
  Sim sim(simProgram, link, options);
  if (!sim.Ok() || !fs::exists(link)) {
    std::fprintf(stderr, "the simulated programmer did not start\n");
    return false;
  }
  if (tree) tree->ShowTo(link);

  CountingLine line;
  OnePort scanner(link);
  BenchDialogs dialogs;
  SystemClock clock;
  SystemRandom random;
  SystemFiles files;
  Workbench wb{Machine{line, scanner, dialogs, clock, random, files}};
  wb.FormShow();
  RunUntil(wb, [&] { return wb.state.deviceConnected != 0; });
  if (const std::string error = cli::ApplySettingsOptions(wb, dialogs, {{"--chip", kLargestChip}});
      !error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  dialogs.openPath = (modeDir / "app.bin").string();
  std::ofstream(dialogs.openPath, std::ios::binary)
      .write(image.data(), static_cast<std::streamsize>(image.size()));
  Run(wb.controls.Execute1.onClick);

  std::printf("%s\n", mode.name);
  for (const std::string& logLine : wb.log.Lines())
    if (logLine.find("replies will be slower") != std::string::npos)
      std::printf("  host: %s\n", logLine.c_str());

  Figures program{}, read{};
  const bool programmed =
      Measure(wb, line, &Operations::SpdBtnAutoClick, kVerifyPauseUs, "Mian Flash数据校验成功！", program);
  Print("program+verify", programmed, program);
  const bool readOk =
      Measure(wb, line, &Operations::ReadMemory1Click, 0, "读取芯片Main Flash数据成功！", read) &&
      std::equal(image.begin(), image.end(), wb.images.images.MainFlash().begin(),
                 [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; });
  Print("read back", readOk, read);
  if (!mode.paced) {
    const double lineUsPerFrame =
        static_cast<double>(program.written + program.received) * kByteTimeUs / program.frames;
    const double hostUsPerFrame = (program.wallUs - kVerifyPauseUs) / program.frames;
    std::printf("  per frame %.3f ms beside %.3f ms of line time (%.1f%%)\n", hostUsPerFrame / 1000,
                lineUsPerFrame / 1000, 100.0 * hostUsPerFrame / lineUsPerFrame);
  }
  if (mode.eventChar == Attribute::Writable)
    std::printf("  goal <= %.2fx: programming %s, read-back %s\n", kGoalRatio,
                program.Ratio() <= kGoalRatio ? "met" : "MISSED",
                read.Ratio() <= kGoalRatio ? "met" : "MISSED");
  return programmed && readOk;
}

}  // namespace
}  // namespace korvex

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const std::string simProgram = argc > 1 ? argv[1] : KORVEX_SIM_PROGRAM;
  std::string pattern = (std::filesystem::temp_directory_path() / "korvex-bench-XXXXXX").string();
  const std::filesystem::path dir = ::mkdtemp(pattern.data());
  std::vector<char> image(korvex::kLargestChipBytes);
  std::mt19937 generator(1);
  for (char& b : image) b = static_cast<char>(generator());
  bool ok = true;
  for (const korvex::Mode& mode : korvex::kModes) ok = korvex::RunMode(simProgram, dir, mode, image) && ok;
  std::filesystem::remove_all(dir);
  return ok ? 0 : 1;
}
