#include "cli/operation_session.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "cli/full_path.h"
#include "platform/quit_signals.h"

namespace korvex::cli {

namespace {

// KORVEX_TIMER1_MS shortens the operation timer's tick for tests that wait for the watchdog.
int Timer1IntervalMs() {
  const char* text = std::getenv("KORVEX_TIMER1_MS");
  const int ms = text ? std::atoi(text) : 0;
  return ms >= 1 && ms <= kTimer1IntervalMs ? ms : kTimer1IntervalMs;
}

constexpr const char* kInterruptedLine = "> 操作被中断，未完成！";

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
  if (holding) {
    held.emplace_back(kind, text);
    return;
  }
  if (!listener_) return ConsoleDialogs::ShowMessage(kind, text);
  listener_->Message(MessageText(kind, text));
}

bool OperationDialogs::AskYesNo(const std::string& text) {
  if (!listener_) return ConsoleDialogs::AskYesNo(text);
  listener_->Message(AnsweredNoText(text));
  return false;
}

std::vector<std::string> GatedPortScanner::ScanPorts() {
  if (!open_) return {};
  return port_.empty() ? scanner_.ScanPorts() : scanner_.Scan({port_}).ports;
}

OperationSession::OperationSession(std::map<std::string, std::string> options, SessionListener& listener)
    : options_(std::move(options)),
      listener_(listener),
      linuxScanner_("/sys", options_.count("--port") ? std::vector<std::string>{options_.at("--port")}
                                                     : std::vector<std::string>{}),
      gatedScanner_(linuxScanner_, Option("--port")),
      dialogs_(&listener),
      wb_(Machine{line_, gatedScanner_, dialogs_, clock_, random_, files_}) {
  QObject::connect(&timer1_, &QTimer::timeout, [this] { Tick(); });
}

std::string OperationSession::Option(const char* name) const {
  const auto found = options_.find(name);
  return found == options_.end() ? std::string() : found->second;
}

void OperationSession::Start(const OperationRequest& request, std::function<void()> ended) {
  request_ = request;
  ended_ = std::move(ended);
  started_.start();
  wb_.FormShow();   // the scan is still gated: no port is listed or opened
  wb_.log.Clear();  // so the line that no port was found is not this run's
  wb_.NoteLogFolder();
  if (std::string error = Prepare(); !error.empty()) return End(2, std::move(error));
  if (wb_.state.chipConfirmed) outcome_.chip = wb_.controls.MCUNameEdit.text;
  if (!Offered(request_.offeredBy))
    return End(2, "the window does not offer this command for " + wb_.controls.MCUNameEdit.text);
  if (std::string fault = GatheringFault(); !fault.empty()) return End(2, std::move(fault));
  if (std::string fault = RecordsFault(); !fault.empty()) return End(2, std::move(fault));
  Connect();
}

// Gathers the settings as the operation will, keeping what it would show: a message other than
// a warning means the set-up does not gather.
std::string OperationSession::GatheringFault() {
  dialogs_.holding = true;
  wb_.GatherSettingsForOperation();
  dialogs_.holding = false;
  std::string fault;
  for (const auto& [kind, text] : dialogs_.held)
    if (kind != MessageKind::Warning && fault.empty()) fault = "the settings do not gather: " + text;
  dialogs_.held.clear();
  return fault;
}

// No record, no programming: a journal that cannot be written stops the run before the port.
std::string OperationSession::RecordsFault() {
  const RecordOptions& records = wb_.records.Options();
  if (!records.required || !records.sink) return {};
  const RecordOutcome writable = records.sink->CheckWritable();
  return writable.ok ? std::string() : "--records-required: " + writable.error;
}

// The checks have passed: the port list as the window's refresh fills it, and the connect.
void OperationSession::Connect() {
  gatedScanner_.Open();
  wb_.link.BtnFreshClick();
  wb_.link.BitBtnFindDevClick();
  ReportNewLog();
  if (!wb_.link.ConnectFailure().empty()) return End(3, wb_.link.ConnectFailure());
  // The programmer answers the probe on the event loop, within the link's wait of the
  // window's ticks; the command starts when it has.
  phase_ = Phase::WaitingForProgrammer;
  timer1_.start(kTimer1IntervalMs);
}

void OperationSession::Tick() {
  if (phase_ == Phase::WaitingForProgrammer) {
    wb_.link.Timer1Timer();
    if (wb_.state.deviceConnected) {
      timer1_.stop();
      StartCommand();
    } else if (!wb_.link.WaitingForProgrammer()) {
      End(3, wb_.link.ConnectFailure());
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

void OperationSession::Interrupt(int signalNumber) {
  if (phase_ == Phase::Ended) return;
  timer1_.stop();
  wb_.log.Append(kInterruptedLine);
  wb_.FormClose();
  End(128 + signalNumber,
      std::string("interrupted by ") + QuitSignalName(signalNumber) +
          (outcome_.operationStarted ? ": the operation did not complete" : ": the operation did not start"));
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
  for (const char* path : {"--port", "--trace", "--file", "--data-flash", "--e2"}) settings.erase(path);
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
    // Absolute, as the window's dialog gives it: the log and the record name the file so.
    dialogs.openPath = FullPath(path);
    korvex::Run(load.entry->onClick);
    dialogs.openPath.clear();
    if (wb.images.lastLoadFailed || (load.entry == &c.Execute1 && !wb.state.fileLoaded))
      return std::string(load.option) + ": " + path + " could not be loaded";
  }
  return {};
}

void OperationSession::ReportNewLog() {
  const std::vector<std::string>& lines = wb_.log.Lines();
  if (reported_ > lines.size()) reported_ = 0;
  for (; reported_ < lines.size(); ++reported_)
    listener_.LogLine(lines[reported_], wb_.log.Severities()[reported_]);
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
