// Start and end of an operation, the 10 ms watchdog tick, result messages and log lines.
#include <algorithm>
#include <iterator>

#include "device_link/device_link.h"
#include "device_link/result_texts.h"

namespace korvex {

void DeviceLink::StartOperation(uint16_t progressMax) {
  blockCounter = 0;
  receiveCount_ = 0;
  state_.busy = 1;
  watchdogCount_ = kWatchdogTicks;
  operationBlockCount = params_.flashSize;
  controls_.Timer1Enabled = true;
  ProgressBar& bar = controls_.ProgBarX;
  bar.progress = 2;
  bar.maxValue = progressMax;
  bar.foreColor = BarColor::Blue;
}

void DeviceLink::EndOperation(bool failed) {
  state_.busy = 0;
  ProgressBar& bar = controls_.ProgBarX;
  bar.foreColor = failed ? BarColor::Red : BarColor::Blue;
  bar.progress = bar.maxValue;
}

void DeviceLink::ResultMessage(uint8_t code) {
  const std::string text = ResultText(code);
  dialogs_.ShowMessage(MessageKind::Error, text);
  LogLine(text);
}

void DeviceLink::LogLine(const std::string& text) {
  log_.Append("> " + clock_.ShortDate() + " " + clock_.LongTime() + " " + text);
}

void DeviceLink::Timer1Timer() {
  if (!state_.busy) return;
  if (std::ranges::find(kCreepingOperations, state_.operationCode) != std::end(kCreepingOperations)) {
    ProgressBar& bar = controls_.ProgBarX;
    if (bar.progress < bar.maxValue) ++bar.progress;  // a gauge stops at its maximum
  }
  if (--watchdogCount_ <= 0) {
    log_.Append("> 操作超时！");
    EndOperation(true);
  }
}

}  // namespace korvex
