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

namespace {

// Line bytes up to and including the end byte of the first whole frame in rx[0..count).
uint16_t FirstFrameLength(const uint8_t* rx, uint16_t count) {
  const uint8_t* start = std::find(rx, rx + count, kFrameStart);
  return static_cast<uint16_t>(std::find(start, rx + count, kFrameEnd) - rx + 1);
}

}  // namespace

void DeviceLink::AppendChunk(const uint8_t* data, size_t length) {
  // Bytes that cannot belong to a frame of the buffer's size are dropped: start again at 0.
  if (receiveCount_ + length > kBufferSize) receiveCount_ = 0;
  std::memcpy(receive_.data() + receiveCount_, data, length);
  receiveCount_ = static_cast<uint16_t>(receiveCount_ + length);
  while (CheckOnePacketIsReceivedRT(receive_.data(), receiveCount_)) {
    const uint16_t frameBytes = FirstFrameLength(receive_.data(), receiveCount_);
    const bool taken = state_.deviceConnected ? ReplyDispatch(frameBytes) : ProbeReply(frameBytes);
    // Behind a reply that was taken lies nothing the next frame (sent by its continuation)
    // could have been answered with. Behind one that was dropped may lie the awaited reply.
    if (taken) {
      receiveCount_ = 0;
      return;
    }
    receiveCount_ = static_cast<uint16_t>(receiveCount_ - frameBytes);
    std::memmove(receive_.data(), receive_.data() + frameBytes, receiveCount_);
  }
  if (receiveCount_ == kBufferSize) receiveCount_ = 0;
}

// A reply belongs to the frame it answers: its byte 0 is that frame's command. A duplicate, a
// reply after the watchdog gave up, or one left from an earlier run answers nothing in flight.
bool DeviceLink::ReplyDispatch(uint16_t count) {
  uint16_t length = 0;
  const int decoded = GetAndDecodePacketFromBuffer(receive_.data(), frame_.data(), &length, count);
  const int command = decoded == 0 && length > 0 ? frame_[kHeaderCommand] : kNothingAwaited;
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
