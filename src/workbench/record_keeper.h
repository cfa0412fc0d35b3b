#pragma once
// The production record of each device operation: its set-up taken when the command starts
// (chip, port, programmer, images and their sums, serial number, block range), its end filled
// in when the operation ends by any route (its last reply, a failing code, the watchdog, the
// loss of the line, the program closing), and written through the sink before the result is
// shown. A record that cannot be written turns the result red: a blue bar always has its record.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "common/controls.h"
#include "common/info_log.h"
#include "common/production_record.h"
#include "common/record_sink.h"
#include "common/target_params.h"
#include "common/workbench_state.h"
#include "device_link/device_link.h"
#include "device_link/link_events.h"
#include "images/image_unit.h"

namespace korvex {

// Who keeps the records and under which name; set by the front end.
struct RecordOptions {
  RecordSink* sink = nullptr;  // no records when empty
  std::string station;
  std::string programVersion;
  // "No record, no programming": an operation whose record cannot be written does not start.
  bool required = false;
  std::string gangId;
  std::string slot;  // the slot's name
};

// The texts of an end without a result code.
inline constexpr const char* kLineLostResult = "hang-up: the line to the programmer was lost";
inline constexpr const char* kInterruptedResult = "interrupted: the program closed during the operation";

class RecordKeeper : public LinkListener {
 public:
  RecordKeeper(const TargetParams& params, const WorkbenchState& state, Controls& controls, InfoLog& log,
               const DeviceLink& link, const ImageUnit& images)
      : params_(params), state_(state), controls_(controls), log_(log), link_(link), images_(images) {}

  void SetOptions(RecordOptions options) { options_ = std::move(options); }
  const RecordOptions& Options() const { return options_; }

  // A command passed its checks and is about to send its first frame. False when it must not
  // start: records are required and the journal cannot be written (the reason is logged).
  bool OperationStarting(uint8_t operationCode, bool automaticRun);
  // The checksum operation read the chip's sums, as the log shows them.
  void ChipSumsRead(const std::string& mainSum, const std::string& dataFlashSum);
  // The program closes: an operation still running ends as interrupted.
  void Interrupted();

  void OperationEnded(const OperationResult& result) override;
  void Disconnected(const std::string& deviceName, bool extendedFrameMode, DisconnectReason reason) override;

  // Called after each record is written (the window's counts, forwarding to the line's store).
  std::function<void(const ProductionRecord&)> onWritten;

  // The images loaded now, as a record names them: the file and sums of each area a file was
  // loaded into, whatever an operation would send (the command line's load reports them).
  ProductionRecord LoadedImages() const;

  // The command's name an operation code starts, as the command line names it.
  static const char* OperationName(uint8_t operationCode, bool automaticRun);

 private:
  void Finish(bool ok, std::optional<int64_t> resultCode, const std::string& resultText);
  void FillImages(ProductionRecord& record, bool main, bool dataFlash, bool e2) const;

  const TargetParams& params_;
  const WorkbenchState& state_;
  Controls& controls_;
  InfoLog& log_;
  const DeviceLink& link_;
  const ImageUnit& images_;
  RecordOptions options_;
  // The running operation's record, from its start to its end.
  std::optional<ProductionRecord> pending_;
  std::chrono::steady_clock::time_point startedAt_;
  std::string readMainSum_;
  std::string readDataFlashSum_;
};

}  // namespace korvex
