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

// Every connect that finds no programmer says why in one line, kept for the command line.
TEST_F(Connection, AConnectThatFindsNoProgrammerSaysWhyOnce) {
  const std::string noPort =
      "no programmer port found (no FTDI USB serial port that opens, none in KORVEX_PORTS)";
  const struct {
    const char* what;
    Strings ports, leftOut;
    std::string openError;
    std::function<void()> then;  // after the probe went out
    std::string reason;
  } cases[] = {
      {"no port", {}, {}, "", nullptr, noPort},
      {"no port, others left out",
       {},
       {"/dev/ttyUSB0: permission denied (join the dialout group: sudo usermod -aG dialout $USER, then log "
        "in "
        "again)",
        "/dev/ttyUSB1: busy (held by minicom (pid 4242))"},
       "",
       nullptr,
       noPort + "; left out /dev/ttyUSB0: permission denied (join the dialout group: sudo usermod -aG "
                "dialout $USER, "
                "then log in again); left out /dev/ttyUSB1: busy (held by minicom (pid 4242))"},
      {"the port will not open",
       {"A"},
       {},
       "busy (held by minicom (pid 4242))",
       nullptr,
       "cannot open A: busy (held by minicom (pid 4242))"},
      {"no answer", {"A"}, {}, "", [] {}, "no programmer answered on A within 2 s"},
      {"another device",
       {"A"},
       {},
       "",
       [this] {
         line.Deliver(
             ProbeReply("Korvex\x01"
                        "715",
                        '3'));
       },
       "A answered as another device: \"Korvex\\x01715\""},
      {"lost before it answered",
       {"A"},
       {},
       "",
       [this] { line.Drop(); },
       "A was lost while waiting for the programmer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log.Clear();
    FoundOn(c.ports);
    scanner.leftOut = c.leftOut;
    if (!c.openError.empty()) line.present.clear();
    line.openError = c.openError;
    link.BitBtnFindDevClick();
    if (c.then) {
      ASSERT_TRUE(link.WaitingForProgrammer());
      c.then();
    }
    for (int t = 0; t < 3 * kProbeWaitTicks; ++t) link.Timer1Timer();
    Strings expected;
    if (!c.ports.empty()) expected.push_back("> 查找设备............");
    expected.push_back("> 2019-10-12 14:03:22 未找到设备：" + c.reason);
    EXPECT_EQ(log.Lines(), expected);
    EXPECT_EQ(log.Severities().back(), LogSeverity::Failure);
    EXPECT_EQ(link.ConnectFailure(), c.reason);
    EXPECT_FALSE(link.WaitingForProgrammer());
    EXPECT_EQ(state.deviceConnected, 0);
    EXPECT_EQ(line.writes.size(), c.then ? 1u : 0u) << "a probe only on a port that opened";
    line.writes.clear();
  }
}

TEST_F(Connection, AnAnswerWithinTheWaitConnectsAndLeavesNoReason) {
  FoundOn({"A"});
  link.BitBtnFindDevClick();
  for (int t = 0; t < kProbeWaitTicks - 1; ++t) link.Timer1Timer();
  line.Deliver(ProbeReply("Korvex715Car", '3'));
  for (int t = 0; t < kProbeWaitTicks; ++t) link.Timer1Timer();
  EXPECT_EQ(state.deviceConnected, 1);
  EXPECT_EQ(link.ConnectFailure(), "");
  EXPECT_EQ(log.Lines().back(), "> 2019-10-12 14:03:22 找到设备：Korvex715Car!");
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
    expected.push_back(c.connected ? std::string("> 2019-10-12 14:03:22 找到设备：") + c.panel + "!"
                                   : std::string("> 2019-10-12 14:03:22 未找到设备：A answered as another "
                                                 "device: \"") +
                                         c.name + "\"");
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

// Changed on purpose: a lost line no longer leaves the operation's bar running mid-way.
TEST_F(Connection, HangupDuringAnOperationEndsItRedSayingItDidNotComplete) {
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
  EXPECT_EQ(events.progress.position, 128);
  EXPECT_EQ(events.progress.state, ProgressState::Failed);
  ASSERT_EQ(events.results.size(), 1u);
  EXPECT_FALSE(events.results[0].ok);
  EXPECT_EQ(events.results[0].resultCode, kNoResultCode);
  EXPECT_EQ(events.results[0].text, "编程器连接已断开，操作未完成！");
  EXPECT_EQ(events.disconnects, std::vector<DisconnectReason>{DisconnectReason::LineLost});
  EXPECT_TRUE(dialogs.messages.empty());
  ASSERT_EQ(log.Count(), logLines + 1);
  EXPECT_EQ(log.Lines().back(), "> 编程器连接已断开，操作未完成！");
  EXPECT_EQ(log.Severities().back(), LogSeverity::Failure);
  EXPECT_EQ(events.ports.items, (Strings{"A", "C"})) << "the port in use goes";
  EXPECT_EQ(events.ports.chosen, -1);
  for (int t = 0; t < 2 * kWatchdogTicks; ++t) link.Timer1Timer();
  EXPECT_EQ(log.Count(), logLines + 1) << "no timeout follows";
}

TEST_F(Connection, AnIdleHangupLeavesTheBarAndLogsOneLine) {
  FoundOn({"A"});
  link.BitBtnFindDevClick();
  line.Deliver(ProbeReply("Korvex715Car", '3'));
  const size_t logLines = log.Count();
  line.Drop();
  EXPECT_EQ(state.deviceConnected, 0);
  EXPECT_TRUE(events.results.empty());
  EXPECT_EQ(events.progress.state, ProgressState::Running) << "the bar is not touched";
  EXPECT_TRUE(dialogs.messages.empty());
  ASSERT_EQ(log.Count(), logLines + 1);
  EXPECT_EQ(log.Lines().back(), "> 2019-10-12 14:03:22 编程器连接已断开！");
  EXPECT_EQ(log.Severities().back(), LogSeverity::Warning);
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
