#include <gtest/gtest.h>

#include "device_link/result_texts.h"
#include "link_fixture.h"

namespace korvex {
namespace {

class OperationReport : public LinkFixture {
 protected:
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) link.Timer1Timer();
  }
};

TEST_F(OperationReport, StartArmsEverything) {
  link.blockCounter = 40;
  controls.ProgBarX.foreColor = BarColor::Red;
  params.flashSize = 256;
  link.StartOperation(1000);
  EXPECT_EQ(state.busy, 1);
  EXPECT_EQ(link.blockCounter, 0);
  EXPECT_EQ(link.operationBlockCount, 256);
  EXPECT_EQ(link.WatchdogCount(), kWatchdogTicks);
  EXPECT_TRUE(controls.Timer1Enabled);
  EXPECT_EQ(controls.ProgBarX.progress, 2);
  EXPECT_EQ(controls.ProgBarX.maxValue, 1000);
  EXPECT_EQ(controls.ProgBarX.foreColor, BarColor::Blue);
}

TEST_F(OperationReport, EndShowsFullBarColouredByOutcome) {
  for (bool failed : {false, true}) {
    link.StartOperation(300);
    link.EndOperation(failed);
    EXPECT_EQ(state.busy, 0);
    EXPECT_EQ(controls.ProgBarX.progress, 300);
    EXPECT_EQ(controls.ProgBarX.foreColor, failed ? BarColor::Red : BarColor::Blue);
  }
}

TEST_F(OperationReport, TimeoutExactlyThousandTicksAfterLastByte) {
  Connected();
  state.operationCode = 23;
  link.StartOperation(128);
  Ticks(500);
  const Bytes reply = Reply(0x95, 0);
  line.Deliver(Bytes(reply.begin(), reply.begin() + 1));  // a byte arrives, the frame is not whole
  Ticks(999);
  EXPECT_EQ(state.busy, 1);
  EXPECT_TRUE(log.Lines().empty());
  link.Timer1Timer();
  EXPECT_EQ(state.busy, 0);
  ASSERT_EQ(log.Lines(), std::vector<std::string>{"> 操作超时！"});
  EXPECT_EQ(controls.ProgBarX.foreColor, BarColor::Red);
  EXPECT_EQ(controls.ProgBarX.progress, 128);
  EXPECT_TRUE(dialogs.messages.empty()) << "a timeout shows no box";
  Ticks(2000);
  EXPECT_EQ(log.Count(), 1u) << "the watchdog counts only while busy";
}

TEST_F(OperationReport, SingleReplyOperationsCreepUntilFull) {
  struct Case {
    uint8_t operationCode;
    int expectedAfter10;
  };
  for (const Case c : {Case{19, 12}, Case{57, 12}, Case{23, 2}, Case{16, 2}}) {
    state.operationCode = c.operationCode;
    link.StartOperation(20);
    Ticks(10);
    EXPECT_EQ(controls.ProgBarX.progress, c.expectedAfter10) << int(c.operationCode);
  }
  state.operationCode = 19;
  link.StartOperation(20);
  Ticks(100);
  EXPECT_EQ(controls.ProgBarX.progress, 20) << "stops at the maximum";
}

TEST_F(OperationReport, ResultTexts) {
  const std::pair<uint8_t, std::string> cases[] = {
      {0x2A, "数据包错误！"},        {0x23, "数据包校验错误！"},    {0x15, "命令执行失败!"},
      {0x47, "写序列好数据错误"},    {0xE6, "USB设备接收超时！"},   {200, "操作失败！错误代码: 0200"},
      {7, "操作失败！错误代码: 07"}, {0, "操作失败！错误代码: 00"},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(ResultText(code), text) << int(code);
}

TEST_F(OperationReport, ResultMessageShowsBoxThenLogs) {
  link.ResultMessage(0x1B);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].first, MessageKind::Error);
  EXPECT_EQ(dialogs.messages[0].second, "芯片不为空!");
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"> 2019-10-12 14:03:22 芯片不为空!"});
}

TEST_F(OperationReport, LogLineIsStampedWithDateAndTime) {
  clock.date = "12/10/2019";
  clock.time = "2:03:22 PM";
  link.LogLine("abc");
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"> 12/10/2019 2:03:22 PM abc"});
}

}  // namespace
}  // namespace korvex
