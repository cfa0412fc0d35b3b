// Collecting received chunks into whole frames, and dispatching each reply by operation code.
#include <algorithm>
#include <cstring>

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
  // A chunk larger than the buffer is taken as consecutive pieces that each fit.
  while (length > 0) {
    const size_t piece = std::min(length, kBufferSize);
    AppendChunk(data, piece);
    data += piece;
    length -= piece;
  }
}

void DeviceLink::AppendChunk(const uint8_t* data, size_t length) {
  // Bytes that cannot belong to a frame of the buffer's size are dropped: start again at 0.
  if (receiveCount_ + length > kBufferSize) receiveCount_ = 0;
  std::memcpy(receive_.data() + receiveCount_, data, length);
  receiveCount_ = static_cast<uint16_t>(receiveCount_ + length);
  if (!CheckOnePacketIsReceivedRT(receive_.data(), receiveCount_)) {
    if (receiveCount_ == kBufferSize) receiveCount_ = 0;
    return;
  }
  // Cleared before the handlers run: a continuation sends the next frame, and its reply must
  // start a fresh collection.
  const uint16_t count = receiveCount_;
  receiveCount_ = 0;
  if (!state_.deviceConnected)
    ProbeReply(count);
  else
    ReplyDispatch(count);
}

// A reply belongs to the frame it answers: its byte 0 is that frame's command. A duplicate, a
// reply after the watchdog gave up, or one left from an earlier run answers nothing in flight.
void DeviceLink::ReplyDispatch(uint16_t count) {
  uint16_t length = 0;
  const int decoded = GetAndDecodePacketFromBuffer(receive_.data(), frame_.data(), &length, count);
  const int command = decoded == 0 && length > 0 ? frame_[kHeaderCommand] : kNothingAwaited;
  const std::string what = decoded != 0 ? std::string("数据包无法解码") : Format("命令0x%02X", command);
  if (awaited_ == kNothingAwaited) {
    DropReply(what + "，此时没有等待应答的帧");
    return;
  }
  if (decoded != 0) {
    awaited_ = kNothingAwaited;
    decodedLength_ = 0;
    FailOperation(static_cast<uint8_t>(decoded));
    return;
  }
  if (command != awaited_) {
    DropReply(what + Format("，等待的是命令0x%02X的应答", awaited_));
    return;
  }
  awaited_ = kNothingAwaited;
  decodedLength_ = length;
  const auto result = static_cast<uint8_t>(KorvexCheckReturnPacketValid(frame_.data(), decodedLength_));
  lastResult_ = result;
  if (const Continuation& next = continuations_[state_.operationCode])
    next(result);
  else
    state_.busy = 0;
}

void DeviceLink::DropReply(const std::string& why) { PlainLine("> 丢弃应答：" + why); }

void DeviceLink::SetContinuation(uint8_t operationCode, Continuation continuation) {
  continuations_[operationCode] = std::move(continuation);
}

}  // namespace korvex
