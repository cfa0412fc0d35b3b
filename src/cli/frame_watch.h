#pragma once
// The frames of a command as the host sees them: with --verbose one line on stderr per frame
// (its command, its length, the result code of its reply and how long the reply took), with
// --trace FILE every frame sent and every reply decoded, in the simulator's trace format.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "cli/reporter.h"
#include "device_link/link_events.h"

namespace korvex::cli {

// Why a trace could not be written to `path`, found before the port is opened: "" when it can.
std::string TraceFault(const std::string& path);

class FrameWatch : public LinkListener {
 public:
  // tracePath: empty for no trace.
  FrameWatch(Reporter& reporter, bool verbose, std::string tracePath);

  void FrameSent(std::span<const uint8_t> frame) override;
  void ReplyDecoded(std::span<const uint8_t> reply) override;
  void OperationEnded(const OperationResult& result) override;

  // Writes the trace file whole (nothing without --trace): "" or why it was not written.
  std::string WriteTrace() const;

 private:
  struct SentFrame {
    std::string command;  // "0x95", or "probe"
    size_t length;
    std::chrono::steady_clock::time_point at;
  };
  // The verbose line of the frame in flight, and that it is answered.
  void Answered(const std::string& reply);

  Reporter& reporter_;
  bool verbose_;
  std::string tracePath_;
  std::string trace_;
  std::optional<SentFrame> inFlight_;
};

}  // namespace korvex::cli
