#include "sim/sim_serial_line.h"

#include <algorithm>
#include <utility>

namespace korvex {

SimSerialLine::SimSerialLine(Firmware& firmware, std::string portName)
    : firmware_(firmware), portName_(std::move(portName)) {}

bool SimSerialLine::Open(const std::string& portName) {
  if (portName != portName_) return false;
  open_ = true;
  return true;
}

void SimSerialLine::Close() {
  open_ = false;
  pending_.clear();
  hangupPending_ = false;
}

void SimSerialLine::Write(const uint8_t* data, size_t length) {
  if (!open_ || firmware_.HungUp()) return;
  firmware_.Feed(data, length);
  const std::vector<uint8_t> reply = firmware_.TakeOutput();
  pending_.insert(pending_.end(), reply.begin(), reply.end());
  if (firmware_.HungUp()) hangupPending_ = true;
}

bool SimSerialLine::DeliverPending(size_t chunkSize) {
  const std::vector<uint8_t> bytes = std::exchange(pending_, {});
  const bool hangup = std::exchange(hangupPending_, false);
  const size_t step = chunkSize ? chunkSize : std::max<size_t>(bytes.size(), 1);
  for (size_t at = 0; at < bytes.size() && open_ && events_; at += step)
    events_->Comm1ReceiveData(bytes.data() + at, std::min(step, bytes.size() - at));
  if (hangup && open_) HangUp();
  return !bytes.empty() || hangup;
}

void SimSerialLine::ReleaseHeld() {
  firmware_.ReleaseHeld();
  const std::vector<uint8_t> replies = firmware_.TakeOutput();
  if (open_) pending_.insert(pending_.end(), replies.begin(), replies.end());
}

void SimSerialLine::HangUp() {
  Close();
  if (events_) events_->Comm1RequestHangup();
}

}  // namespace korvex
