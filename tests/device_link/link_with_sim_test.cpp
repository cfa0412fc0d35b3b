// The device link against the in-process simulated programmer: the strict peer judges the
// frames the link builds, and its faults reach the link as a real programmer's would.
#include <gtest/gtest.h>

#include "device_link/device_link.h"
#include "fakes/fakes.h"
#include "fakes/link_recorder.h"
#include "sim/sim_serial_line.h"

namespace korvex {
namespace {

class LinkWithSim : public ::testing::Test {
 protected:
  TargetParams params;
  WorkbenchState state;
  InfoLog log;
  fakes::LinkRecorder events{log};
  std::unique_ptr<Firmware> firmware;
  std::unique_ptr<SimSerialLine> line;
  fakes::FakePortScanner scanner;
  fakes::FakeDialogs dialogs;
  fakes::FakeClock clock;
  std::unique_ptr<DeviceLink> link;
  std::vector<uint8_t> results;

  void StartWith(FirmwareOptions options) {
    link.reset();
    line.reset();
    firmware = std::make_unique<Firmware>(std::move(options));
    line = std::make_unique<SimSerialLine>(*firmware);
    link = std::make_unique<DeviceLink>(params, state, events, *line, scanner, dialogs, clock);
    scanner.ports = {"SIM1"};
    for (uint8_t code : {21, 23}) link->SetContinuation(code, [this](uint8_t r) { results.push_back(r); });
    link->BtnFreshClick();
    link->BitBtnFindDevClick();
    line->DeliverPending(7);
  }

  // One operation: its first frame sent, the reply delivered in small chunks.
  void Exchange(uint8_t operationCode, const std::function<void()>& send) {
    state.operationCode = operationCode;
    link->StartOperation(100);
    send();
    line->DeliverPending(13);
  }
};

TEST_F(LinkWithSim, StrictPeerAcceptsTheFramesInBothModes) {
  for (char version : {'3', '2'}) {
    SCOPED_TRACE(version);
    results.clear();
    FirmwareOptions options;
    options.versionChar = version;
    options.noise = true;
    StartWith(options);
    ASSERT_EQ(state.deviceConnected, 1);
    EXPECT_EQ(state.extendedFrameMode, version == '3');
    const uint8_t data[kDataBytes] = {0x7E, 0x7D, 0x7F};  // bytes the line coding must escape
    Exchange(21, [&] { link->SendCommand(0x93, 5); });
    Exchange(23, [&] { link->SendProgrammingFrame(0x95, 0, data); });
    EXPECT_EQ(results, (std::vector<uint8_t>{0, 0}));
    EXPECT_TRUE(dialogs.messages.empty());
  }
}

TEST_F(LinkWithSim, ErrorCodeReachesTheContinuation) {
  FirmwareOptions options;
  options.errorCodes = {{0x93, uint16_t{5}, 0x13}};
  StartWith(options);
  Exchange(21, [&] { link->SendCommand(0x93, 5); });
  EXPECT_EQ(results, std::vector<uint8_t>{0x13});
}

TEST_F(LinkWithSim, CorruptReplyEndsTheOperationWithTheCheckText) {
  FirmwareOptions options;
  options.corruptReply = 2;  // the probe is request 1
  StartWith(options);
  Exchange(21, [&] { link->SendCommand(0x93, 5); });
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(state.busy, 0);
  EXPECT_EQ(events.progress.state, ProgressState::Failed);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].second, "数据包校验错误！");
}

TEST_F(LinkWithSim, SilentProgrammerTimesOut) {
  FirmwareOptions options;
  options.silentAfter = 1;
  StartWith(options);
  Exchange(21, [&] { link->SendCommand(0x93, 5); });
  for (int t = 0; t < kWatchdogTicks; ++t) link->Timer1Timer();
  EXPECT_EQ(log.Lines().back(), "> 操作超时！");
  EXPECT_EQ(state.busy, 0);
}

// The stale copy of the blank check's reply comes in the same chunk as the programming frame's
// own reply: the copy is dropped, the reply behind it is taken.
TEST_F(LinkWithSim, ADuplicatedReplyAheadOfTheNextOneIsDroppedAndTheNextOneTaken) {
  FirmwareOptions options;
  options.duplicateReply = 2;  // the probe is request 1
  StartWith(options);
  Exchange(21, [&] { link->SendCommand(0x93, 5); });
  const uint8_t data[kDataBytes] = {};
  state.operationCode = 23;
  link->StartOperation(100);
  link->SendProgrammingFrame(0x95, 0, data);
  log.Clear();
  line->DeliverPending();
  EXPECT_EQ(results, (std::vector<uint8_t>{0, 0}));
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"> 丢弃应答：命令0x93，等待的是命令0x95的应答"});
}

// A reply held past the watchdog: the operation times out, the late reply is discarded by the
// next operation's guard, and that operation gets its own reply.
TEST_F(LinkWithSim, AReplyLatePastTheWatchdogIsNotTheNextOperationsAnswer) {
  FirmwareOptions options;
  options.delayReply = ReplyDelayFault{2, 20000};
  options.errorCodes = {{0x93, uint16_t{3}, 0x1D}};  // the next answer differs from the late one
  StartWith(options);
  Exchange(21, [&] { link->SendCommand(0x93, 5); });
  for (int t = 0; t < kWatchdogTicks; ++t) link->Timer1Timer();
  ASSERT_EQ(log.Lines().back(), "> 操作超时！");
  state.operationCode = 23;
  link->StartOperation(100);
  link->SendCommand(0x93, 3);  // the same command as the late reply's
  line->ReleaseHeld();
  line->DeliverPending();
  EXPECT_TRUE(results.empty()) << "the late reply went to the guard";
  while (link->GuardTicks() > 0) link->Timer1Timer();
  line->DeliverPending();
  EXPECT_EQ(results, std::vector<uint8_t>{0x1D});
}

TEST_F(LinkWithSim, HangupAfterTheReplyEndsSilently) {
  FirmwareOptions options;
  options.hangupAfter = 2;
  StartWith(options);
  state.operationCode = 23;
  link->StartOperation(100);
  link->SendCommand(0x93, 5);
  line->DeliverPending();
  EXPECT_EQ(state.deviceConnected, 0);
  EXPECT_EQ(state.busy, 0);
  EXPECT_TRUE(events.ports.items.empty());
  EXPECT_EQ(events.ports.text, "请连接设备......");
  EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
}  // namespace korvex
