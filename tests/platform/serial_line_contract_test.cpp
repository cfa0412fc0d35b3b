// One suite, run against the real line over a pseudo-terminal and against the tests' fake, so
// the fake behaves as the real line does where the core relies on it.
#include <gtest/gtest.h>

#include <memory>
#include <numeric>

#include "fakes/fakes.h"
#include "platform/qt_serial_line.h"
#include "pty_peer.h"

namespace korvex {
namespace {

using fakes::Bytes;

// What the line reported; a hang-up closes the line, as the device link does.
struct Recorder : SerialEvents {
  SerialLine* line = nullptr;
  Bytes received;
  int hangups = 0;
  void Comm1ReceiveData(const uint8_t* data, size_t length) override {
    received.insert(received.end(), data, data + length);
  }
  void Comm1RequestHangup() override {
    ++hangups;
    line->Close();
  }
};

class RealLine {
 public:
  SerialLine& Line() { return line_; }
  std::string PresentPort() { return peer_.SlavePath(); }
  std::string MissingPort() { return "/nonexistent/ttyVCP9"; }
  void PeerSends(const Bytes& bytes) { peer_.Send(bytes); }
  Bytes PeerReceived() { return peer_.Received(); }
  void PeerHangsUp() { peer_.Hangup(); }

 private:
  PtyPeer peer_;
  QtSerialLine line_;
};

class FakeLine {
 public:
  FakeLine() { line_.present = {"fake0"}; }
  SerialLine& Line() { return line_; }
  std::string PresentPort() { return "fake0"; }
  std::string MissingPort() { return "fake9"; }
  void PeerSends(const Bytes& bytes) { line_.Deliver(bytes); }
  Bytes PeerReceived() {
    Bytes all;
    for (const Bytes& w : line_.writes) all.insert(all.end(), w.begin(), w.end());
    return all;
  }
  void PeerHangsUp() { line_.Drop(); }

 private:
  fakes::FakeSerialLine line_;
};

template <typename Harness>
class SerialLineContract : public ::testing::Test {
 protected:
  Harness h;
  Recorder events;
  void SetUp() override {
    QtApp();
    events.line = &h.Line();
    h.Line().SetEvents(&events);
  }
  void TearDown() override { h.Line().SetEvents(nullptr); }
};

using Harnesses = ::testing::Types<RealLine, FakeLine>;
TYPED_TEST_SUITE(SerialLineContract, Harnesses);

TYPED_TEST(SerialLineContract, OpensOnlyAPresentPort) {
  SerialLine& line = this->h.Line();
  EXPECT_FALSE(line.Open(this->h.MissingPort()));
  EXPECT_FALSE(line.IsOpen());
  ASSERT_TRUE(line.Open(this->h.PresentPort()));
  EXPECT_TRUE(line.IsOpen());
  line.Close();
  line.Close();
  EXPECT_FALSE(line.IsOpen());
  EXPECT_TRUE(line.Open(this->h.PresentPort())) << "a closed port opens again";
}

TYPED_TEST(SerialLineContract, PeerBytesArriveInOrder) {
  ASSERT_TRUE(this->h.Line().Open(this->h.PresentPort()));
  Bytes sent(5000);
  std::iota(sent.begin(), sent.end(), uint8_t{0});
  this->h.PeerSends(Bytes(sent.begin(), sent.begin() + 7));
  this->h.PeerSends(Bytes(sent.begin() + 7, sent.end()));
  EXPECT_TRUE(PumpUntil([&] { return this->events.received.size() >= sent.size(); }));
  EXPECT_EQ(this->events.received, sent);
}

TYPED_TEST(SerialLineContract, WritesReachThePeer) {
  SerialLine& line = this->h.Line();
  line.Write(reinterpret_cast<const uint8_t*>("lost"), 4);  // not open: goes nowhere
  ASSERT_TRUE(line.Open(this->h.PresentPort()));
  Bytes frame(4202);
  std::iota(frame.begin(), frame.end(), uint8_t{7});
  line.Write(frame.data(), frame.size());
  EXPECT_TRUE(PumpUntil([&] { return this->h.PeerReceived().size() >= frame.size(); }));
  EXPECT_EQ(this->h.PeerReceived(), frame);
}

TYPED_TEST(SerialLineContract, LossOfTheLineIsReportedOnce) {
  ASSERT_TRUE(this->h.Line().Open(this->h.PresentPort()));
  this->h.PeerHangsUp();
  EXPECT_TRUE(PumpUntil([&] { return this->events.hangups > 0; }));
  PumpUntil([] { return false; }, 100);
  EXPECT_EQ(this->events.hangups, 1);
  EXPECT_FALSE(this->h.Line().IsOpen());
}

TYPED_TEST(SerialLineContract, ClosedLineReportsNothing) {
  ASSERT_TRUE(this->h.Line().Open(this->h.PresentPort()));
  this->h.Line().Close();
  this->h.PeerSends({1, 2, 3});
  this->h.PeerHangsUp();
  PumpUntil([] { return false; }, 100);
  EXPECT_TRUE(this->events.received.empty());
  EXPECT_EQ(this->events.hangups, 0);
}

// The port starts out as a terminal would be left by another program: slow, 7 bits with
// parity, flow control and line editing. Opening it for the programmer must undo all of it,
// or frame bytes such as 0x0D, 0x11 and 0x13 would be changed or swallowed on the way.
TEST(QtSerialLineSettings, OpenSetsTheProgrammersLineAndHoldsItAlone) {
  QtApp();
  PtyPeer peer;
  ASSERT_TRUE(peer.Ok());
  termios cooked = peer.Settings();
  cooked.c_iflag |= ICRNL | IXON | IXOFF | ISTRIP;
  cooked.c_oflag |= OPOST | ONLCR;
  cooked.c_lflag |= ICANON | ECHO | ISIG;
  cooked.c_cflag = (cooked.c_cflag & ~(CSIZE | CSTOPB)) | CS7 | PARENB | CRTSCTS;
  cfsetspeed(&cooked, B9600);
  peer.SetSettings(cooked);

  QtSerialLine line;
  ASSERT_TRUE(line.Open(peer.SlavePath())) << line.OpenError();
  const termios t = peer.Settings();
  EXPECT_EQ(cfgetospeed(&t), speed_t{B1000000});
  EXPECT_EQ(cfgetispeed(&t), speed_t{B1000000});
  EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t{CS8});
  EXPECT_NE(t.c_cflag & CSTOPB, 0u) << "two stop bits";
  EXPECT_EQ(t.c_cflag & (PARENB | CRTSCTS), 0u) << "no parity, no hardware flow control";
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR | ISTRIP), 0u);
  EXPECT_EQ(t.c_oflag & OPOST, 0u);
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);

  QtSerialLine other;
  EXPECT_FALSE(other.Open(peer.SlavePath())) << "a second program may not share the port";
  line.Close();
  EXPECT_TRUE(other.Open(peer.SlavePath()));
}

}  // namespace
}  // namespace korvex
