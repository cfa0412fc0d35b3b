// The host's real serial line (QSerialPort, 1,000,000 baud 8N2) against korvex715car-sim.
#include <gtest/gtest.h>

#include "codec/codec.h"
#include "fakes/qt_event_loop.h"
#include "platform/qt_serial_line.h"
#include "sim_frames.h"
#include "sim_process.h"

namespace korvex {
namespace {

using namespace korvex::simtest;

// Gathers the received chunks, since a reply may come in several pieces, and counts the hang-ups.
struct Host : SerialEvents {
  Bytes received;
  int hangups = 0;
  void Comm1ReceiveData(const uint8_t* data, size_t length) override {
    received.insert(received.end(), data, data + length);
  }
  void Comm1RequestHangup() override { ++hangups; }
  bool Whole() const {
    return CheckOnePacketIsReceivedRT(received.data(), static_cast<uint16_t>(received.size()));
  }
};

TEST(SimOverQSerialPort, ProbeReopenAndHangup) {
  QtApp();
  SimProcess sim({"--hangup-after", "2"});
  ASSERT_TRUE(sim.Ok());
  Host host;
  QtSerialLine line;
  line.SetEvents(&host);
  // The limit of two replies counts across both sessions: the first shows that the port can be
  // reopened, and the reply of the second triggers the hang-up.
  for (int session = 0; session < 2; ++session) {
    ASSERT_TRUE(line.Open(sim.Port())) << line.OpenError();
    line.Write(kProbe.data(), kProbe.size());
    ASSERT_TRUE(PumpUntil([&] { return host.Whole(); })) << "session " << session;
    const Reply reply = DecodeReply(host.received);
    ASSERT_EQ(reply.decode, 0);
    EXPECT_EQ(reply.frame[0], kIdentificationReply);
    // Without this, Whole() would be true at once in the next session because of the old reply.
    host.received.clear();
    // The second session stays open, so that the hang-up has a line to arrive on.
    if (session == 0) line.Close();
  }
  EXPECT_TRUE(PumpUntil([&] { return host.hangups > 0; })) << "the second reply was the last";
  // The program ends by itself after hanging up; no signal is sent here.
  EXPECT_EQ(sim.Wait(10000), 0);
}

}  // namespace
}  // namespace korvex
