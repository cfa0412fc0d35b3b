/*
 * Checks the in-process serial line that joins the host's side to the firmware model. A written
 * frame reaches the firmware at once, but its reply stays queued until DeliverPending hands it to
 * the registered events in chunks. RecordingEvents keeps each chunk apart, so the tests can check
 * chunk sizes as well as the joined bytes. The fixture registers the events and opens the line
 * before each test.
 */
#include "sim/sim_serial_line.h"

#include <gtest/gtest.h>

#include <functional>

#include "codec/codec.h"
#include "sim_frames.h"

namespace korvex {
namespace {

using namespace korvex::simtest;

struct RecordingEvents : SerialEvents {
  std::vector<Bytes> chunks;
  int hangups = 0;
  std::function<void()> onReceive;
  void Comm1ReceiveData(const uint8_t* data, size_t length) override {
    chunks.emplace_back(data, data + length);
    // Runs after the chunk is stored, so a hook can tell from chunks.size() which one it is
    // handling.
    if (onReceive) onReceive();
  }
  void Comm1RequestHangup() override { ++hangups; }
  Bytes All() const {
    Bytes all;
    for (const Bytes& c : chunks) all.insert(all.end(), c.begin(), c.end());
    return all;
  }
};

class SimSerialLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    line.SetEvents(&events);
    ASSERT_TRUE(line.Open("SIM1"));
  }
  void WriteProbe() { line.Write(kProbe.data(), kProbe.size()); }

  // Must be declared before line, which is constructed from it.
  Firmware firmware;
  SimSerialLine line{firmware};
  RecordingEvents events;
};

TEST_F(SimSerialLineTest, OpensOnlyItsOwnPort) {
  SimSerialLine other(firmware);
  EXPECT_FALSE(other.Open("COM3"));
  EXPECT_FALSE(other.IsOpen());
  EXPECT_TRUE(line.IsOpen());
}

TEST_F(SimSerialLineTest, RepliesWaitForDeliveryAndComeInChunks) {
  WriteProbe();
  EXPECT_TRUE(events.chunks.empty()) << "never called back from Write";
  const size_t pending = line.PendingBytes();
  // The queue holds the encoded reply, which is longer than the decoded frame of kProbeReplyLength
  // bytes.
  ASSERT_GT(pending, kProbeReplyLength);
  EXPECT_TRUE(line.DeliverPending(7));
  // Rounds up: 20 pending bytes would give 26 / 7 = 3 chunks, the last one of 20 % 7 = 6 bytes. An
  // exact multiple ends with a full chunk of 7.
  EXPECT_EQ(events.chunks.size(), (pending + 6) / 7);
  EXPECT_EQ(events.chunks.back().size(), pending % 7 ? pending % 7 : 7);
  EXPECT_EQ(DecodeReply(events.All()).frame.size(), kProbeReplyLength);
  EXPECT_FALSE(line.DeliverPending());
}

TEST_F(SimSerialLineTest, AFrameWrittenWhileReceivingWaitsForTheNextDelivery) {
  const Bytes frame = Encode(BuildFrame(0x93, 3, FrameShape::Command, true));
  events.onReceive = [&] {
    // Only the first chunk triggers the write; otherwise the second reply would send yet another
    // frame.
    if (events.chunks.size() == 1) line.Write(frame.data(), frame.size());
  };
  WriteProbe();
  line.DeliverPending();
  // The reply to the frame written inside the callback must not come out of the same
  // DeliverPending call.
  EXPECT_EQ(events.chunks.size(), 1u);
  EXPECT_TRUE(line.DeliverPending());
  ASSERT_EQ(events.chunks.size(), 2u);
  EXPECT_EQ(DecodeReply(events.chunks[1]).frame[0], 0x93);
}

TEST_F(SimSerialLineTest, AClosedLineCarriesNothing) {
  WriteProbe();
  line.Close();
  EXPECT_FALSE(line.DeliverPending());
  WriteProbe();
  EXPECT_EQ(line.PendingBytes(), 0u);
  // The first probe was counted before the close, and its reply was dropped; the second never
  // reached the firmware.
  EXPECT_EQ(firmware.Requests(), 1u);
}

TEST_F(SimSerialLineTest, HangUpClosesAndReports) {
  line.HangUp();
  EXPECT_FALSE(line.IsOpen());
  EXPECT_EQ(events.hangups, 1);
}

TEST(SimSerialLine, HangupFaultFollowsTheLastReply) {
  FirmwareOptions options;
  options.hangupAfter = 1;
  Firmware firmware(options);
  SimSerialLine line(firmware);
  RecordingEvents events;
  line.SetEvents(&events);
  ASSERT_TRUE(line.Open("SIM1"));
  line.Write(kProbe.data(), kProbe.size());
  // The firmware has already used up its one reply, but the hang-up must wait until that reply is
  // delivered.
  EXPECT_EQ(events.hangups, 0);
  EXPECT_TRUE(line.DeliverPending());
  EXPECT_EQ(DecodeReply(events.All()).decode, 0);
  EXPECT_EQ(events.hangups, 1);
  EXPECT_FALSE(line.IsOpen());
}

}  // namespace
}  // namespace korvex
