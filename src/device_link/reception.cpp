// Collecting received chunks into whole frames, and dispatching each reply by operation code.
#include <algorithm>
#include <cstring>

#include "codec/codec.h"
#include "device_link/device_link.h"

namespace korvex {

void DeviceLink::Comm1ReceiveData(const uint8_t* data, size_t length) {
  watchdogCount_ = kWatchdogTicks;  // the watchdog measures silence, not the operation's length
  bytesReceived_ += length;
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

void DeviceLink::ReplyDispatch(uint16_t count) {
  decodedLength_ = 0;
  const int decoded = GetAndDecodePacketFromBuffer(receive_.data(), frame_.data(), &decodedLength_, count);
  if (decoded != 0) {
    FailOperation(static_cast<uint8_t>(decoded));
    return;
  }
  const auto result = static_cast<uint8_t>(KorvexCheckReturnPacketValid(frame_.data(), decodedLength_));
  lastResult_ = result;
  if (const Continuation& next = continuations_[state_.operationCode])
    next(result);
  else
    state_.busy = 0;
}

void DeviceLink::SetContinuation(uint8_t operationCode, Continuation continuation) {
  continuations_[operationCode] = std::move(continuation);
}

}  // namespace korvex
