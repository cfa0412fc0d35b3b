#pragma once
// A device link over fake machine parts, with helpers that speak the programmer's side.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "codec/codec.h"
#include "device_link/device_link.h"
#include "fakes/link_rig.h"

namespace korvex {

using fakes::Bytes;

class LinkFixture : public ::testing::Test, protected fakes::LinkRig {
 protected:
  // The programmer found on port "P", frames in the given mode.
  void Connected(bool extended = true) {
    line.present = {"P"};
    line.Open("P");
    state.deviceConnected = 1;
    state.extendedFrameMode = extended ? 1 : 0;
  }

  static Bytes Encode(const Bytes& raw) {
    Bytes out(kBufferSize);
    out.resize(KorvexEnCodeTxBuffer(raw.data(), out.data(), static_cast<uint16_t>(raw.size())));
    return out;
  }

  // A reply to `command` with `result`, `length` bytes decoded.
  static Bytes Reply(uint8_t command, uint8_t result, size_t length = 16) {
    Bytes raw(length, 0);
    raw[0] = command;
    raw[1] = result;
    return Encode(raw);
  }

  static Bytes ProbeReply(const std::string& name, uint8_t versionChar) {
    Bytes raw(88, 0);
    raw[0] = kIdentificationReply;
    raw[kReplyVersionCharAt] = versionChar;
    std::memcpy(raw.data() + 24, name.data(), name.size());
    return Encode(raw);
  }

  // The raw frame behind the i-th write to the line.
  Bytes Sent(size_t i) const {
    const Bytes& wire = line.writes.at(i);
    Bytes frame(kBufferSize);
    uint16_t length = 0;
    EXPECT_TRUE(CheckOnePacketIsReceivedRT(wire.data(), static_cast<uint16_t>(wire.size())));
    EXPECT_EQ(
        GetAndDecodePacketFromBuffer(wire.data(), frame.data(), &length, static_cast<uint16_t>(wire.size())),
        0);
    frame.resize(length);
    return frame;
  }

  static uint16_t Get16(const Bytes& b, size_t at) {
    return static_cast<uint16_t>(b.at(at) | b.at(at + 1) << 8);
  }
};

}  // namespace korvex
