#include "cli/frame_watch.h"

#include <filesystem>

#include "codec/codec.h"
#include "common/atomic_file.h"
#include "common/frame_trace.h"
#include "common/text_format.h"
#include "device_link/frame_layout.h"

namespace korvex::cli {

std::string TraceFault(const std::string& path) {
  if (path.empty()) return {};
  const std::filesystem::path folder = std::filesystem::absolute(path).parent_path();
  if (!std::filesystem::is_directory(folder)) return "--trace: " + folder.string() + ": no such folder";
  if (std::filesystem::is_directory(path)) return "--trace: " + path + " is a folder";
  return {};
}

FrameWatch::FrameWatch(Reporter& reporter, bool verbose, std::string tracePath)
    : reporter_(reporter), verbose_(verbose), tracePath_(std::move(tracePath)) {}

void FrameWatch::FrameSent(std::span<const uint8_t> frame) {
  if (!tracePath_.empty()) trace_ += FrameTraceLine(TraceDirection::ToProgrammer, frame);
  if (!verbose_) return;
  if (inFlight_) Answered("no reply");
  const bool probe = frame.size() == sizeof kProbeFrame && frame[0] == kProbeFrame[0];
  inFlight_ = SentFrame{probe ? std::string("probe") : Format("0x%02X", frame[kHeaderCommand]), frame.size(),
                        std::chrono::steady_clock::now()};
}

void FrameWatch::ReplyDecoded(std::span<const uint8_t> reply) {
  if (!tracePath_.empty()) trace_ += FrameTraceLine(TraceDirection::ToHost, reply);
  if (!verbose_ || !inFlight_) return;
  const int result = reply.size() > kReplyResultAt ? reply[kReplyResultAt] : -1;
  Answered(
      Format("result %d, reply 0x%02X of %zu bytes", result, reply.empty() ? 0 : reply[0], reply.size()));
}

void FrameWatch::OperationEnded(const OperationResult&) {
  if (verbose_ && inFlight_) Answered("no reply");
}

void FrameWatch::Answered(const std::string& reply) {
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inFlight_->at);
  reporter_.Note(Format("frame %s, %zu bytes: %s, %lld ms", inFlight_->command.c_str(), inFlight_->length,
                        reply.c_str(), static_cast<long long>(ms.count())));
  inFlight_.reset();
}

std::string FrameWatch::WriteTrace() const {
  if (tracePath_.empty()) return {};
  const AtomicFileResult written = WriteFileAtomically(tracePath_, std::string_view(trace_));
  return written ? std::string() : tracePath_ + ": " + written.Reason();
}

}  // namespace korvex::cli
