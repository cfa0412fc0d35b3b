// Start and end of an operation, the 10 ms watchdog tick, result messages and log lines.
#include <algorithm>
#include <iterator>

#include "device_link/device_link.h"
#include "device_link/result_texts.h"

namespace korvex {

void DeviceLink::StartOperation(uint16_t progressMax) {
  // A stage after the first one starts while the operation is still busy: its bytes count on.
  if (!state_.busy) {
    bytesSent_ = 0;
    bytesReceived_ = 0;
    lastText_.clear();
  }
  blockCounter = 0;
  DiscardReception();
  awaited_ = kNothingAwaited;
  if (guardNext_) {
    guardNext_ = false;
    guardTicks_ = kGuardTicks;
  }
  state_.busy = 1;
  watchdogCount_ = kWatchdogTicks;
  operationBlockCount = params_.flashSize;
  lastResult_ = kNoResultCode;
  progress_ = LinkProgress{2, progressMax, ProgressState::Running};
  ReportProgress();
}

void DeviceLink::EndBar(bool failed) {
  state_.busy = 0;
  ForgetFrameInFlight();
  progress_.state = failed ? ProgressState::Failed : ProgressState::Succeeded;
  progress_.position = progress_.maximum;
  ReportProgress();
}

void DeviceLink::EndOperation(bool failed) {
  EndBar(failed);
  listener_.OperationEnded(OperationResult{state_.operationCode, !failed, lastResult_, lastText_});
}

void DeviceLink::FailOperation(uint8_t code) {
  EndBar(true);
  ResultMessage(code);
  listener_.OperationEnded(OperationResult{state_.operationCode, false, code, lastText_});
}

void DeviceLink::ResultMessage(uint8_t code) {
  const std::string text = ResultText(code);
  dialogs_.ShowMessage(MessageKind::Error, text);
  LogLine(text, LogSeverity::Failure);
}

void DeviceLink::LogLine(const std::string& text, LogSeverity severity) {
  lastText_ = text;
  listener_.Log("> " + clock_.ShortDate() + " " + clock_.LongTime() + " " + text, severity);
}

void DeviceLink::PlainLine(const std::string& line, LogSeverity severity) { listener_.Log(line, severity); }

void DeviceLink::SetProgress(int position) {
  progress_.position = position;
  ReportProgress();
}

void DeviceLink::Timer1Timer() {
  if (probeWaitTicks_ > 0 && --probeWaitTicks_ == 0) ConnectFailed(NoAnswerReason(portName_));
  if (!state_.busy) return;
  if (std::ranges::find(kCreepingOperations, state_.operationCode) != std::end(kCreepingOperations) &&
      progress_.position < progress_.maximum)  // a gauge stops at its maximum
    SetProgress(progress_.position + 1);
  if (guardTicks_ > 0 && --guardTicks_ == 0 && heldLength_ > 0) {
    WriteTransmit(heldLength_);
    heldLength_ = 0;
    watchdogCount_ = kWatchdogTicks;  // the reply's wait starts now
  }
  if (--watchdogCount_ <= 0) {
    // Whatever is still on its way belongs to the frame given up on.
    DiscardReception();
    guardNext_ = true;
    lastResult_ = kNoResultCode;
    lastText_ = "操作超时！";
    PlainLine("> 操作超时！", LogSeverity::Failure);
    EndOperation(true);
  }
}

}  // namespace korvex
