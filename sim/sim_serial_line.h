#pragma once
// The simulated programmer on an in-process serial line, for tests of the workbench. Replies
// wait in a queue until the test delivers them, so nothing is ever called back from inside
// Write.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/interfaces.h"
#include "sim/firmware.h"

namespace korvex {

class SimSerialLine : public SerialLine {
 public:
  explicit SimSerialLine(Firmware& firmware, std::string portName = "SIM1");

  bool Open(const std::string& portName) override;  // succeeds for its own port name
  void Close() override;                            // bytes still queued are lost
  bool IsOpen() const override { return open_; }
  void Write(const uint8_t* data, size_t length) override;
  void SetEvents(SerialEvents* events) override { events_ = events; }

  // Hands the bytes queued so far to Comm1ReceiveData in chunks of at most chunkSize bytes
  // (0: one chunk); replies to frames written meanwhile wait for the next call. A hang-up
  // fault of the firmware follows its last reply. False when there was nothing to deliver.
  bool DeliverPending(size_t chunkSize = 0);
  size_t PendingBytes() const { return pending_.size(); }

  // The delay fault's time is up: the held replies join the queue.
  void ReleaseHeld();

  // The line is lost: closes it and reports Comm1RequestHangup.
  void HangUp();

 private:
  Firmware& firmware_;
  std::string portName_;
  SerialEvents* events_ = nullptr;
  bool open_ = false;
  bool hangupPending_ = false;
  std::vector<uint8_t> pending_;
};

}  // namespace korvex
