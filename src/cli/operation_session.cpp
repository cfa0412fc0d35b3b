#include "cli/operation_session.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace korvex::cli {

namespace {

// The programmer answers the probe within milliseconds; two seconds cover a slow USB
// enumeration right after plugging in.
constexpr int kProbeReplyWaitMs = 2000;
// The window's operation timer: 1000 ticks of silence end an operation. KORVEX_TIMER1_MS
// shortens the tick for tests that wait for the watchdog.
constexpr int kTimer1IntervalMs = 10;

int Timer1IntervalMs() {
  const char* text = std::getenv("KORVEX_TIMER1_MS");
  const int ms = text ? std::atoi(text) : 0;
  return ms >= 1 && ms <= kTimer1IntervalMs ? ms : kTimer1IntervalMs;
}
constexpr int kBarWidth = 30;

// Operations that move 4 KiB per frame: their progress counts bytes.
constexpr uint8_t kTransfers[] = {kOpDownload,  kOpDownloadMain,  kOpDownloadDataFlash, kOpReadMain,
                                  kOpProgram,   kOpReadDataFlash, kOpDataFlashProgram,  kOpProgramRange,
                                  kOpE2Program, kOpReadE2};

bool IsTransfer(uint8_t code) { return std::ranges::find(kTransfers, code) != std::end(kTransfers); }

}  // namespace

FileDialogResult OperationDialogs::OpenFile(const FileDialogRequest& request) {
  if (openPath.empty()) return {};
  return {true, openPath, request.filterIndex};
}

std::vector<std::string> ChosenPortScanner::ScanPorts() {
  std::vector<std::string> ports = scanner_.ScanPorts();
  std::erase_if(ports, [this](const std::string& p) { return p != port_; });
  return ports;
}

OperationSession::OperationSession(std::map<std::string, std::string> options, bool progressBar)
    : options_(std::move(options)),
      progressBar_(progressBar),
      linuxScanner_("/sys", options_.count("--port") ? std::vector<std::string>{options_.at("--port")}
                                                     : std::vector<std::string>{}),
      chosenScanner_(linuxScanner_, Option("--port")),
      wb_(Machine{line_, options_.count("--port") ? static_cast<PortScanner&>(chosenScanner_) : linuxScanner_,
                  dialogs_, clock_, random_, files_}) {}

// Why no port was listed, with what the scan left out.
std::string OperationSession::NoPortText() {
  const std::string port = Option("--port");
  std::string why =
      port.empty() ? "no programmer port found (no FTDI USB serial port that opens, none in KORVEX_PORTS)"
                   : port + ": not found";
  for (const SkippedPort& skipped : linuxScanner_.Scan().skipped) {
    if (port.empty())
      why += "\n  left out " + DescribeSkip(skipped);
    else if (skipped.path == port)
      why = DescribeSkip(skipped);
  }
  return why;
}

std::string OperationSession::Option(const char* name) const {
  const auto found = options_.find(name);
  return found == options_.end() ? std::string() : found->second;
}

int OperationSession::Run(const char* name, void (Operations::*command)(), const OfferedBy& offeredBy,
                          ReadBack readBack, const std::string& out) {
  wb_.FormShow();
  PrintNewLog();
  if (wb_.controls.ComboBoxCOM.items.empty()) {
    std::fprintf(stderr, "%s: %s\n", name, NoPortText().c_str());
    return 1;
  }
  if (const std::string error = Prepare(); !error.empty()) {
    PrintNewLog();
    std::fprintf(stderr, "%s: %s\n", name, error.c_str());
    return 2;
  }
  if (!Offered(offeredBy)) {
    std::fprintf(stderr, "%s: the window does not offer this command for %s\n", name,
                 wb_.controls.MCUNameEdit.text.c_str());
    return 1;
  }
  WaitForProgrammer();
  PrintNewLog();

  (wb_.operations.*command)();
  if (!wb_.state.busy) {
    PrintNewLog();
    std::fprintf(stderr, "%s: the operation did not start\n", name);
    return 1;
  }
  const bool succeeded = RunToEnd();
  ClearProgress();
  PrintNewLog();
  if (!line_.IsOpen()) {
    std::fprintf(stderr, "%s: the line to the programmer was lost\n", name);
    return 1;
  }
  if (!succeeded) {
    std::fprintf(stderr, "%s: the operation failed\n", name);
    return 1;
  }
  if (readBack != ReadBack::None && !WriteReadBack(readBack, out)) {
    std::fprintf(stderr, "%s: cannot write %s\n", name, out.c_str());
    return 1;
  }
  return 0;
}

std::string OperationSession::Prepare() {
  // --port chose the scanner; the rest are settings and files.
  std::map<std::string, std::string> settings = options_;
  for (const char* path : {"--port", "--file", "--data-flash", "--e2"}) settings.erase(path);
  if (std::string error = ApplySettingsOptions(wb_, dialogs_, settings); !error.empty()) return error;
  return LoadFileOptions(wb_, dialogs_, files_, options_);
}

bool OperationSession::Offered(const OfferedBy& by) const {
  const Controls& c = wb_.controls;
  const auto clickable = [](const Control& control) { return control.visible && control.enabled; };
  const bool button = by.button && clickable(c.*by.button);
  const bool entry = by.entry && clickable(c.*by.entry) && (!by.menu || clickable(c.*by.menu));
  return by.byKey || button || entry;
}

// The main flash first, since its load clears the data flash and E2 images.
std::string LoadFileOptions(Workbench& wb, OperationDialogs& dialogs, Files& files,
                            const std::map<std::string, std::string>& options) {
  Controls& c = wb.controls;
  const struct {
    const char* option;
    MenuItem* entry;
    const char* area;
  } kLoads[] = {{"--file", &c.Execute1, "main flash"},
                {"--data-flash", &c.LoadDataFlash, "data flash"},
                {"--e2", &c.LoadE2Data1, "E2"}};
  for (const auto& load : kLoads) {
    const auto option = options.find(load.option);
    if (option == options.end() || option->second.empty()) continue;
    const std::string& path = option->second;
    if (!load.entry->enabled || !load.entry->visible)
      return std::string(load.option) + ": the chip has no " + load.area;
    if (!files.Exists(path)) return std::string(load.option) + ": " + path + ": no such file";
    dialogs.openPath = path;
    korvex::Run(load.entry->onClick);
    dialogs.openPath.clear();
    if (load.entry == &c.Execute1 && !wb.state.fileLoaded) return "--file: " + path + " could not be loaded";
  }
  return {};
}

void OperationSession::WaitForProgrammer() {
  if (!line_.IsOpen()) return;
  QEventLoop wait;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &wait, [&] {
    if (wb_.state.deviceConnected || !line_.IsOpen()) wait.quit();
  });
  poll.start(kTimer1IntervalMs);
  QTimer::singleShot(kProbeReplyWaitMs, &wait, &QEventLoop::quit);
  wait.exec();
}

// Ends when the operation does: by its last continuation, the watchdog, or the loss of the line.
bool OperationSession::RunToEnd() {
  QEventLoop loop;
  QTimer timer1;
  stage_.start();
  lastCounter_ = 0;
  QObject::connect(&timer1, &QTimer::timeout, &loop, [&] {
    wb_.link.Timer1Timer();
    PrintNewLog();
    DrawProgress();
    if (!wb_.state.busy) loop.quit();
  });
  timer1.start(Timer1IntervalMs());
  loop.exec();
  const ProgressBar& bar = wb_.controls.ProgBarX;
  // A lost line clears the busy flag without ending the bar.
  return bar.foreColor == BarColor::Blue && bar.progress == bar.maxValue;
}

void OperationSession::PrintNewLog() {
  const std::vector<std::string>& lines = wb_.log.Lines();
  if (printed_ > lines.size()) printed_ = 0;
  if (printed_ == lines.size()) return;
  ClearProgress();
  for (; printed_ < lines.size(); ++printed_) std::printf("%s\n", lines[printed_].c_str());
  std::fflush(stdout);
}

void OperationSession::DrawProgress() {
  if (!progressBar_) return;
  const ProgressBar& bar = wb_.controls.ProgBarX;
  const int max = std::max(bar.maxValue, 1);
  const int filled = std::clamp(bar.progress * kBarWidth / max, 0, kBarWidth);
  std::string text = "\r[" + std::string(filled, '#') + std::string(kBarWidth - filled, '.') + "] " +
                     std::to_string(std::clamp(bar.progress * 100 / max, 0, 100)) + "%";
  const uint16_t counter = wb_.link.blockCounter;
  if (counter < lastCounter_) stage_.restart();  // a new stage counts from 0
  lastCounter_ = counter;
  if (IsTransfer(wb_.state.operationCode)) {
    const double seconds = std::max<qint64>(stage_.elapsed(), 1) / 1000.0;
    char bytes[96];
    std::snprintf(bytes, sizeof bytes, "  %u/%u bytes  %.1f KiB/s", counter * 1024u,
                  wb_.link.operationBlockCount * 1024u, counter / seconds);
    text += bytes;
  }
  std::fprintf(stderr, "%s\033[K", text.c_str());
  std::fflush(stderr);
  progressShown_ = true;
}

void OperationSession::ClearProgress() {
  if (!progressShown_) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  progressShown_ = false;
}

// The chip's part of the area, as the programmer read it back.
bool OperationSession::WriteReadBack(ReadBack readBack, const std::string& out) {
  const TargetParams& t = wb_.params;
  MemoryImages& images = wb_.images.images;
  std::span<const uint8_t> bytes;
  switch (readBack) {
    case ReadBack::MainFlash:
      bytes = std::span<const uint8_t>(images.MainFlash())
                  .subspan(MainFlashOffset(t.familyCode, t.flashStartAddress), t.flashSize * size_t{1024});
      break;
    case ReadBack::DataFlash:
      bytes = std::span<const uint8_t>(images.DataFlash())
                  .first(std::min<size_t>(kDataFlashCapacity, t.familyCode == kFamilyV850
                                                                  ? t.dataFlashExtent * size_t{1024}
                                                                  : kE2ImageOffset));
      break;
    case ReadBack::E2:
      bytes = std::span<const uint8_t>(images.E2()).first(std::min<size_t>(t.e2Size, images.E2().size()));
      break;
    case ReadBack::None:
      return true;
  }
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  file.close();
  return static_cast<bool>(file);
}

}  // namespace korvex::cli
