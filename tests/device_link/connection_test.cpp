#include <gtest/gtest.h>

#include "link_fixture.h"

namespace korvex {
namespace {

using Strings = std::vector<std::string>;

class Connection : public LinkFixture {
 protected:
  void FoundOn(const Strings& ports) {
    scanner.ports = ports;
    line.present = {ports.begin(), ports.end()};
    link.BtnFreshClick();
  }
};

TEST_F(Connection, StartState) {
  EXPECT_EQ(link.Ports().text, "请选择通讯口......");
  EXPECT_TRUE(link.Ports().items.empty());
  EXPECT_EQ(link.ProgrammerName(), "");
  EXPECT_EQ(link.PortName(), "COM2");
}

TEST_F(Connection, RefreshListsSortedPortsAndTakesTheLast) {
  FoundOn({"/dev/ttyUSB1", "/dev/ttyUSB0"});
  EXPECT_EQ(events.ports.items, (Strings{"/dev/ttyUSB0", "/dev/ttyUSB1"}));
  EXPECT_EQ(events.ports.chosen, 1);
  EXPECT_EQ(events.ports.text, "/dev/ttyUSB1");
  EXPECT_EQ(link.PortName(), "/dev/ttyUSB1");

  FoundOn({});
  EXPECT_TRUE(events.ports.items.empty());
  EXPECT_EQ(events.ports.chosen, -1);
  EXPECT_EQ(events.ports.text, "请选择通讯口......");
  EXPECT_EQ(link.PortName(), "/dev/ttyUSB1") << "an empty scan keeps the port name";
}

TEST_F(Connection, RefreshClosesThePortAndForgetsTheDevice) {
  FoundOn({"A"});
  link.BitBtnFindDevClick();
  line.Deliver(ProbeReply("Korvex715Car", '3'));
  ASSERT_EQ(state.deviceConnected, 1);
  link.BtnFreshClick();
  EXPECT_FALSE(line.IsOpen());
  EXPECT_EQ(state.deviceConnected, 0);
}

TEST_F(Connection, ChoosingAnItemSetsThePortNameOnly) {
  FoundOn({"A", "B", "C"});
  link.ComboBoxCOMChange(0);
  EXPECT_EQ(link.PortName(), "A");
  EXPECT_EQ(events.ports.chosen, 0);
  EXPECT_EQ(events.ports.text, "A");
  EXPECT_TRUE(line.opened.empty()) << "the new port takes effect at the next connect";
}

TEST_F(Connection, ConnectSendsTheProbeOnTheChosenPort) {
  FoundOn({"A", "B"});
  state.busy = 1;
  state.deviceConnected = 1;
  link.BitBtnFindDevClick();
  EXPECT_EQ(log.Lines(), Strings{"> 查找设备............"});
  EXPECT_EQ(line.opened, Strings{"B"});
  EXPECT_EQ(clock.sleeps, (std::vector<int>{5, 10}));
  EXPECT_EQ(state.busy, 0);
  EXPECT_EQ(state.deviceConnected, 0);
  ASSERT_EQ(line.writes.size(), 1u);
  EXPECT_EQ(line.writes[0], Bytes(std::begin(kProbeFrame), std::end(kProbeFrame)));

  link.BitBtnFindDevClick();
  EXPECT_EQ(line.closes, 1) << "an open port is closed before it is opened again";
}

TEST_F(Connection, TheLineNoteOnOpeningIsLoggedAndTheProbeStillGoes) {
  FoundOn({"A"});
  line.openNote = "A: replies will be slower";
  link.BitBtnFindDevClick();
  EXPECT_EQ(log.Lines(), (Strings{"> 查找设备............", "A: replies will be slower"}));
  EXPECT_EQ(line.writes.size(), 1u);
}

TEST_F(Connection, ConnectWithoutPortsOrOnAPortThatWillNotOpen) {
  link.BitBtnFindDevClick();
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_TRUE(line.opened.empty());

  FoundOn({"A"});
  line.present.clear();
  link.BitBtnFindDevClick();
  EXPECT_EQ(log.Lines(), Strings{"> 查找设备............"});
  EXPECT_TRUE(line.writes.empty());
}

TEST_F(Connection, ProbeReplies) {
  struct Case {
    const char* name;
    uint8_t versionChar;
    bool connected, extended;
    const char* panel;
  };
  const Case cases[] = {
      {"Korvex715Car", '3', true, true, "Korvex715Car"},
      {"Korvex715Car", '2', true, false, "Korvex715Car"},
      {"Korvex715Car", 0xFF, true, true, "Korvex715Car"},
      {"Korvex715CAR", '4', true, true, "Korvex715CAR"},
      {"Korvex715car", '3', false, false, "Device = ??????"},
      {"Korvex715Car2", '3', false, false, "Device = ??????"},
      {"Korvex715Ca", '3', false, false, "Device = ??????"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " version " + std::to_string(c.versionChar));
    events.device = "Device = ??????";
    state.extendedFrameMode = 1;
    log.Clear();
    FoundOn({"A"});
    link.BitBtnFindDevClick();
    line.Deliver(ProbeReply(c.name, c.versionChar));
    EXPECT_EQ(state.deviceConnected, c.connected);
    EXPECT_EQ(state.extendedFrameMode, c.extended);
    EXPECT_EQ(events.device, c.panel);
    if (c.connected) {
      EXPECT_EQ(events.extendedFrameMode, c.extended);
    }
    Strings expected{"> 查找设备............"};
    if (c.connected) expected.push_back(std::string("> 2019-10-12 14:03:22 找到设备：") + c.panel + "!");
    EXPECT_EQ(log.Lines(), expected);
    EXPECT_EQ(link.ReceiveCount(), 0);
  }
}

TEST_F(Connection, UndecodableProbeReplyShowsNothing) {
  FoundOn({"A"});
  link.BitBtnFindDevClick();
  Bytes reply = ProbeReply("Korvex715Car", '3');
  reply[reply.size() / 2] ^= 0x01;
  line.Deliver(reply);
  EXPECT_EQ(state.deviceConnected, 0);
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(log.Count(), 1u);
  line.Deliver(ProbeReply("Korvex715Car", '3'));
  EXPECT_EQ(state.deviceConnected, 1) << "the next good reply still connects";
}

TEST_F(Connection, AStaleReplyBeforeTheProbeReplyIsDroppedAndTheProbeStillConnects) {
  FoundOn({"A"});
  link.BitBtnFindDevClick();
  line.Deliver(Reply(0x9E, 0, 48));  // left from an earlier run
  EXPECT_EQ(state.deviceConnected, 0);
  EXPECT_EQ(log.Lines().back(), "> 丢弃应答：命令0x9E，此时没有等待应答的探测帧");
  line.Deliver(ProbeReply("Korvex715Car", '3'));
  EXPECT_EQ(state.deviceConnected, 1);
  line.Deliver(ProbeReply("Korvex715Car", '3'));
  EXPECT_EQ(log.Lines().back(), "> 丢弃应答：命令0x05，此时没有等待应答的帧")
      << "a second answer to one probe";
}

TEST_F(Connection, AProbeReplyTooShortForTheNameIsAPacketError) {
  FoundOn({"A"});
  // The name would be read where the host's own bytes lie: make them spell it.
  std::copy_n("Korvex715Car", 13, link.FrameBuffer().begin() + 24);
  link.BitBtnFindDevClick();
  Bytes raw(26, 0);
  raw[0] = kIdentificationReply;
  raw[19] = '3';
  raw[24] = 'K';
  raw[25] = 'o';
  line.Deliver(Encode(raw));
  EXPECT_EQ(state.deviceConnected, 0);
  EXPECT_EQ(log.Lines().back(), "> 2019-10-12 14:03:22 数据包错误！");
  EXPECT_EQ(log.Severities().back(), LogSeverity::Failure);
}

TEST_F(Connection, HangupDuringAnOperationEndsItSilently) {
  FoundOn({"A", "B", "C"});
  link.ComboBoxCOMChange(1);
  link.BitBtnFindDevClick();
  line.Deliver(ProbeReply("Korvex715Car", '3'));
  state.operationCode = 23;
  link.StartOperation(128);
  link.SetProgress(40);
  const size_t logLines = log.Count();

  line.Drop();
  EXPECT_FALSE(line.IsOpen());
  EXPECT_EQ(state.busy, 0);
  EXPECT_EQ(state.deviceConnected, 0);
  EXPECT_EQ(events.progress.position, 40);
  EXPECT_EQ(events.progress.state, ProgressState::Running);
  EXPECT_TRUE(events.results.empty()) << "no result is reported";
  EXPECT_EQ(events.disconnects, std::vector<DisconnectReason>{DisconnectReason::LineLost});
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(log.Count(), logLines);
  EXPECT_EQ(events.ports.items, (Strings{"A", "C"})) << "the port in use goes";
  EXPECT_EQ(events.ports.chosen, -1);
  for (int t = 0; t < 2 * kWatchdogTicks; ++t) link.Timer1Timer();
  EXPECT_EQ(log.Count(), logLines) << "no timeout follows";
}

TEST_F(Connection, HangupOfTheLastPortAsksToConnect) {
  FoundOn({"A"});
  link.BitBtnFindDevClick();
  line.Drop();
  EXPECT_TRUE(events.ports.items.empty());
  EXPECT_EQ(events.ports.text, "请连接设备......");
  link.BitBtnFindDevClick();
  EXPECT_EQ(line.opened.size(), 1u) << "connect needs a listed port";
}

}  // namespace
}  // namespace korvex
