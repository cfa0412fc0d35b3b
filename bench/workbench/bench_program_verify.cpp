// Programs and verifies the largest chip (2048 KB) end to end: the workbench over the real serial
// line and a pseudo-terminal to a korvex715car-sim process, once unpaced and once with the
// simulator pacing the line at 1,000,000 baud 8N2. Prints the wall time of the automatic run
// (blank check, programming, the 150 ms pause, verify) beside the line's own minimum: every byte
// on the wire both ways at 11 us, plus the pause.
//
// Goals: paced, within 2% of the minimum; unpaced, the host's share per frame far below the
// line time of a frame.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cli/settings_options.h"
#include "platform/qt_serial_line.h"
#include "platform/system_clock.h"
#include "platform/system_files.h"
#include "platform/system_random.h"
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
  Sim(const std::string& program, const std::string& link, bool paced) {
    std::vector<std::string> args = {program, "--link", link};
    if (paced) args.push_back("--line-rate");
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

bool ProgramAndVerify(const std::string& simProgram, const fs::path& dir, bool paced) {
  const std::string link = (dir / (paced ? "ttyPaced" : "ttyFree")).string();
  Sim sim(simProgram, link, paced);
  if (!sim.Ok() || !fs::exists(link)) {
    std::fprintf(stderr, "the simulated programmer did not start\n");
    return false;
  }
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
  std::vector<char> image(kLargestChipBytes);
  std::mt19937 generator(1);
  for (char& b : image) b = static_cast<char>(generator());
  dialogs.openPath = (dir / "app.bin").string();
  std::ofstream(dialogs.openPath, std::ios::binary)
      .write(image.data(), static_cast<std::streamsize>(image.size()));
  Run(wb.controls.Execute1.onClick);

  line.written = line.received = line.frames = 0;
  const auto start = std::chrono::steady_clock::now();
  wb.operations.SpdBtnAutoClick();
  RunUntil(wb, [&] { return !wb.state.busy; });
  const double wallUs =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  const bool verified =
      !wb.log.Lines().empty() && wb.log.Lines().back().ends_with("Mian Flash数据校验成功！");

  const double minimumUs = static_cast<double>(line.written + line.received) * kByteTimeUs + kVerifyPauseUs;
  const double lineUsPerFrame = static_cast<double>(line.written + line.received) * kByteTimeUs / line.frames;
  std::printf("%-8s %s: %zu frames, %zu bytes out, %zu bytes in\n", paced ? "paced" : "unpaced",
              verified ? "verified" : "FAILED", line.frames, line.written, line.received);
  std::printf("         wall %.1f ms, line minimum %.1f ms (%+.2f%%)\n", wallUs / 1000, minimumUs / 1000,
              100.0 * (wallUs - minimumUs) / minimumUs);
  if (!paced)
    std::printf("         per frame %.3f ms beside %.3f ms of line time (%.1f%%)\n",
                (wallUs - kVerifyPauseUs) / line.frames / 1000, lineUsPerFrame / 1000,
                100.0 * (wallUs - kVerifyPauseUs) / line.frames / lineUsPerFrame);
  return verified;
}

}  // namespace
}  // namespace korvex

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const std::string simProgram = argc > 1 ? argv[1] : KORVEX_SIM_PROGRAM;
  std::string pattern = (std::filesystem::temp_directory_path() / "korvex-bench-XXXXXX").string();
  const std::filesystem::path dir = ::mkdtemp(pattern.data());
  bool ok = true;
  for (bool paced : {false, true}) ok = korvex::ProgramAndVerify(simProgram, dir, paced) && ok;
  std::filesystem::remove_all(dir);
  return ok ? 0 : 1;
}
