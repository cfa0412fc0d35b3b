// Collecting received chunks into whole frames, and dispatching each reply by operation code.
#include "codec/codec.h"
#include "common/text_format.h"
#include "device_link/device_link.h"

namespace korvex {

void DeviceLink::Comm1ReceiveData(const uint8_t* data, size_t length) {
  bytesReceived_ += length;
  if (guardTicks_ > 0) {
    // Bytes from before the guard: dropped, and the quiet starts again. They do not rearm the
    // watchdog, so a line that never goes quiet still ends the operation.
    guardTicks_ = kGuardTicks;
    return;
  }
  watchdogCount_ = kWatchdogTicks;  // the watchdog measures silence, not the operation's length
  // The receiver keeps the frame being collected between chunks.
  while (length > 0) {
    size_t used = 0;
    if (receiver_.Append(data, length, &used) == FrameReceiver::Outcome::NeedMore) return;
    const bool taken = state_.deviceConnected ? ReplyDispatch() : ProbeReply();
    // Behind a reply that was taken lies nothing the next frame (sent by its continuation)
    // could have been answered with. Behind one that was dropped may lie the awaited reply.
    if (taken) return;
    data += used;
    length -= used;
  }
}

// A reply belongs to the frame it answers: its byte 0 is that frame's command. A duplicate, a
// reply after the watchdog gave up, or one left from an earlier run answers nothing in flight.
bool DeviceLink::ReplyDispatch() {
  uint16_t length = 0;
  const int decoded = receiver_.TakeFrame(frame_.data(), &length);
  const int command = decoded == 0 && length > 0 ? frame_[kHeaderCommand] : kNothingAwaited;
  if (decoded == 0) listener_.ReplyDecoded({frame_.data(), length});
  const std::string what = decoded != 0 ? std::string("数据包无法解码") : Format("命令0x%02X", command);
  if (awaited_ == kNothingAwaited) {
    DropReply(what + "，此时没有等待应答的帧");
    return false;
  }
  if (decoded != 0) {
    awaited_ = kNothingAwaited;
    decodedLength_ = 0;
    FailOperation(static_cast<uint8_t>(decoded));
    return true;
  }
  if (command != awaited_) {
    DropReply(what + Format("，等待的是命令0x%02X的应答", awaited_));
    return false;
  }
  awaited_ = kNothingAwaited;
  decodedLength_ = length;
  const auto result = static_cast<uint8_t>(KorvexCheckReturnPacketValid(frame_.data(), decodedLength_));
  lastResult_ = result;
  if (const Continuation& next = continuations_[state_.operationCode])
    next(result);
  else
    state_.busy = 0;
  return true;
}

void DeviceLink::DropReply(const std::string& why) { PlainLine("> 丢弃应答：" + why); }

void DeviceLink::SetContinuation(uint8_t operationCode, Continuation continuation) {
  continuations_[operationCode] = std::move(continuation);
}

}  // namespace korvex
