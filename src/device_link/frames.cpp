// Command and programming frames, and sending a frame through the line coding.
#include <cstring>

#include "codec/codec.h"
#include "common/byte_order.h"
#include "device_link/device_link.h"
#include "device_link/frame_checksum.h"

namespace korvex {

void DeviceLink::WriteHeader(uint8_t command, uint16_t argument, uint8_t payloadKind) {
  frame_[kHeaderCommand] = command;
  Put16(frame_.data(), kHeaderArgument, argument);
  frame_[kHeaderFamily] = params_.familyCode;
  frame_[kHeaderChipType] = params_.chipTypeCode;
  frame_[kHeaderChipIndex] = params_.chipIndex;
  frame_[kHeaderMode] = state_.extendedFrameMode ? kModeExtended : kModeNormal;
  frame_[kHeaderPayloadKind] = payloadKind;
  WriteParameterBlock(kParameterBlockAt);
  // In normal frame mode this lies past the header: beyond a command frame, and overwritten by
  // a programming frame's data.
  Put16(frame_.data(), kBlockSizeAt, params_.blockSize);
}

size_t DeviceLink::SealFrame(size_t checksumAt) {
  Put16(frame_.data(), checksumAt, FrameChecksum(frame_.data(), 0, static_cast<uint32_t>(checksumAt - 1)));
  return checksumAt + 2;
}

void DeviceLink::SendCommand(uint8_t command, uint16_t argument) {
  WriteHeader(command, argument, kPayloadCommand);
  SendFrame(static_cast<uint16_t>(SealFrame(HeaderLength(state_.extendedFrameMode))));
}

void DeviceLink::SendProgrammingFrame(uint8_t command, uint16_t argument, const uint8_t* data) {
  WriteHeader(command, argument, kPayloadData);
  const size_t h = HeaderLength(state_.extendedFrameMode);
  std::memcpy(frame_.data() + h, data, kDataBytes);
  SendFrame(static_cast<uint16_t>(SealFrame(h + kDataBytes)));
}

void DeviceLink::SendFrame(uint16_t rawLength) {
  const uint16_t encoded = KorvexEnCodeTxBuffer(frame_.data(), transmit_.data(), rawLength);
  awaited_ = frame_[kHeaderCommand];
  listener_.FrameSent({frame_.data(), rawLength});
  if (guardTicks_ > 0) {
    heldLength_ = encoded;  // Timer1Timer sends it once the line has been quiet
    return;
  }
  WriteTransmit(encoded);
}

void DeviceLink::WriteTransmit(uint16_t length) {
  line_.Write(transmit_.data(), length);  // an unwritten frame is caught by the watchdog
  bytesSent_ += length;
}

void DeviceLink::ForgetFrameInFlight() {
  awaited_ = kNothingAwaited;
  guardTicks_ = 0;
  heldLength_ = 0;
}

void DeviceLink::SendProbe() {
  std::memcpy(transmit_.data(), kProbeFrame, sizeof kProbeFrame);
  awaited_ = kIdentificationReply;
  listener_.FrameSent(kProbeFrame);
  WriteTransmit(sizeof kProbeFrame);
}

}  // namespace korvex
