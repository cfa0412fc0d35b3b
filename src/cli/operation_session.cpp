#include "cli/operation_session.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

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

void OperationDialogs::ShowMessage(MessageKind kind, const std::string& text) {
  if (!listener_) return ConsoleDialogs::ShowMessage(kind, text);
  listener_->Message(MessageText(kind, text));
}

bool OperationDialogs::AskYesNo(const std::string& text) {
  if (!listener_) return ConsoleDialogs::AskYesNo(text);
  listener_->Message(AnsweredNoText(text));
  return false;
}

OperationSession::OperationSession(std::map<std::string, std::string> options, SessionListener& listener)
    : options_(std::move(options)),
      listener_(listener),
      linuxScanner_("/sys", options_.count("--port") ? std::vector<std::string>{options_.at("--port")}
                                                     : std::vector<std::string>{}),
      chosenScanner_(linuxScanner_, Option("--port")),
      dialogs_(&listener),
      wb_(Machine{line_, options_.count("--port") ? static_cast<PortScanner&>(chosenScanner_) : linuxScanner_,
                  dialogs_, clock_, random_, files_}) {
  QObject::connect(&timer1_, &QTimer::timeout, [this] { Tick(); });
}

// Why no port was listed, with what the scan left out.
std::string OperationSession::NoPortText() {
  const std::string port = Option("--port");
  if (!port.empty()) {
    const PortScan scan = linuxScanner_.Scan({port});
    return scan.skipped.empty() ? port + ": not found" : DescribeSkip(scan.skipped.front());
  }
  std::string why = "no programmer port found (no FTDI USB serial port that opens, none in KORVEX_PORTS)";
  for (const SkippedPort& skipped : linuxScanner_.Scan().skipped)
    why += "\n  left out " + DescribeSkip(skipped);
  return why;
}

std::string OperationSession::Option(const char* name) const {
  const auto found = options_.find(name);
  return found == options_.end() ? std::string() : found->second;
}

void OperationSession::Start(const OperationRequest& request, std::function<void()> ended) {
  request_ = request;
  ended_ = std::move(ended);
  started_.start();
  wb_.FormShow();
  ReportNewLog();
  if (wb_.controls.ComboBoxCOM.items.empty()) return End(1, NoPortText());
  if (std::string error = Prepare(); !error.empty()) return End(2, std::move(error));
  if (wb_.state.chipConfirmed) outcome_.chip = wb_.controls.MCUNameEdit.text;
  if (!Offered(request_.offeredBy))
    return End(1, "the window does not offer this command for " + wb_.controls.MCUNameEdit.text);
  if (!line_.IsOpen()) return StartCommand();
  // The programmer answers the probe on the event loop; the command starts when it has.
  phase_ = Phase::WaitingForProgrammer;
  stage_.start();
  timer1_.start(kTimer1IntervalMs);
}

void OperationSession::Tick() {
  if (phase_ == Phase::WaitingForProgrammer) {
    if (wb_.state.deviceConnected || !line_.IsOpen() || stage_.elapsed() >= kProbeReplyWaitMs) {
      timer1_.stop();
      StartCommand();
    }
    return;
  }
  if (phase_ != Phase::Running) return;
  wb_.link.Timer1Timer();
  ReportNewLog();
  ReportProgress();
  if (!wb_.state.busy) Finish();
}

void OperationSession::StartCommand() {
  ReportNewLog();
  if (wb_.state.deviceConnected) outcome_.device = wb_.controls.InfoPanel.caption;
  (wb_.operations.*request_.command)();
  if (!wb_.state.busy) {
    ReportNewLog();
    return End(1, "the operation did not start");
  }
  outcome_.operationStarted = true;
  phase_ = Phase::Running;
  stage_.start();
  lastCounter_ = 0;
  timer1_.start(Timer1IntervalMs());
}

// The operation ended: by its last continuation, the watchdog, or the loss of the line.
void OperationSession::Finish() {
  timer1_.stop();
  const ProgressBar& bar = wb_.controls.ProgBarX;
  // A lost line clears the busy flag without ending the bar.
  const bool succeeded = bar.foreColor == BarColor::Blue && bar.progress == bar.maxValue;
  ReportNewLog();
  if (!line_.IsOpen()) return End(1, "the line to the programmer was lost");
  if (!succeeded) {
    if (!wb_.log.Lines().empty()) outcome_.lastLog = wb_.log.Lines().back();
    return End(1, "the operation failed");
  }
  if (const AtomicFileResult written = WriteReadBack(request_.readBack, request_.out); !written.ok())
    return End(1, "cannot write " + request_.out + ": " + written.Reason());
  End(0, {});
}

void OperationSession::End(int exitCode, std::string why) {
  timer1_.stop();
  if (progressShown_) listener_.ProgressEnded();
  progressShown_ = false;
  ReportNewLog();
  phase_ = Phase::Ended;
  outcome_.exitCode = exitCode;
  outcome_.why = std::move(why);
  outcome_.durationMs = started_.elapsed();
  if (ended_) ended_();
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

void OperationSession::ReportNewLog() {
  const std::vector<std::string>& lines = wb_.log.Lines();
  if (reported_ > lines.size()) reported_ = 0;
  for (; reported_ < lines.size(); ++reported_) listener_.LogLine(lines[reported_]);
}

void OperationSession::ReportProgress() {
  const ProgressBar& bar = wb_.controls.ProgBarX;
  const int max = std::max(bar.maxValue, 1);
  OperationProgress progress;
  progress.percent = std::clamp(bar.progress * 100 / max, 0, 100);
  const uint16_t counter = wb_.link.blockCounter;
  if (counter < lastCounter_) stage_.restart();  // a new stage counts from 0
  lastCounter_ = counter;
  if (IsTransfer(wb_.state.operationCode)) {
    progress.transfer = true;
    progress.bytesDone = counter * 1024u;
    progress.bytesTotal = wb_.link.operationBlockCount * 1024u;
    progress.kibPerSecond = counter / (std::max<qint64>(stage_.elapsed(), 1) / 1000.0);
  }
  listener_.Progress(progress);
  progressShown_ = true;
}

std::string ProgressText(const OperationProgress& progress) {
  const int filled = progress.percent * kBarWidth / 100;
  std::string text = "[" + std::string(filled, '#') + std::string(kBarWidth - filled, '.') + "] " +
                     std::to_string(progress.percent) + "%";
  if (progress.transfer) {
    char bytes[96];
    std::snprintf(bytes, sizeof bytes, "  %u/%u bytes  %.1f KiB/s", progress.bytesDone, progress.bytesTotal,
                  progress.kibPerSecond);
    text += bytes;
  }
  return text;
}

void ConsoleSessionOutput::LogLine(const std::string& line) {
  ProgressEnded();
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

void ConsoleSessionOutput::Message(const std::string& text) {
  ProgressEnded();
  std::fprintf(stderr, "%s\n", text.c_str());
}

void ConsoleSessionOutput::Progress(const OperationProgress& progress) {
  if (!progressBar_) return;
  std::fprintf(stderr, "\r%s\033[K", ProgressText(progress).c_str());
  std::fflush(stderr);
  shown_ = true;
}

void ConsoleSessionOutput::ProgressEnded() {
  if (!shown_) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  shown_ = false;
}

int RunOperation(const OperationRequest& request, const std::map<std::string, std::string>& options,
                 bool progressBar) {
  ConsoleSessionOutput output(progressBar);
  OperationSession session(options, output);
  QEventLoop loop;
  session.Start(request, [&loop] { loop.quit(); });
  if (!session.Ended()) loop.exec();
  const SessionOutcome& outcome = session.Outcome();
  if (outcome.exitCode != 0) std::fprintf(stderr, "%s: %s\n", request.name, outcome.why.c_str());
  return outcome.exitCode;
}

// The chip's part of the area, as the programmer read it back.
AtomicFileResult OperationSession::WriteReadBack(ReadBack readBack, const std::string& out) {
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
      return {};
  }
  return WriteFileAtomically(out, bytes);
}

}  // namespace korvex::cli
