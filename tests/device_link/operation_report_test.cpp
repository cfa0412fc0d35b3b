/*
 * Drives a device link through whole operations and checks what it reports at the start, during
 * the run and at the end. StartOperation sets busy, the bar and the watchdog. Timer ticks then
 * count down, delivered replies reach the continuation registered under state.operationCode, and
 * EndOperation, FailOperation or a timeout closes the run. Outcomes are read from the shared
 * recorders: events for the bar and results, log for lines, dialogs for boxes.
 */
#include <gtest/gtest.h>

#include "device_link/result_texts.h"
#include "link_fixture.h"

namespace korvex {
namespace {

class OperationReport : public LinkFixture {
 protected:
  // One Timer1Timer call is one tick, the unit in which the watchdog and the creeping bar are
  // counted.
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) link.Timer1Timer();
  }
};

TEST_F(OperationReport, StartArmsEverything) {
  // Left dirty on purpose, so that the zero expected below can only come from StartOperation.
  link.blockCounter = 40;
  params.flashSize = 256;
  link.StartOperation(1000);
  EXPECT_EQ(state.busy, 1);
  EXPECT_EQ(link.blockCounter, 0);
  EXPECT_EQ(link.operationBlockCount, 256);
  EXPECT_EQ(link.WatchdogCount(), kWatchdogTicks);
  EXPECT_EQ(events.progressReports, 1);
  // The bar opens at 2 rather than 0; the creep test below counts on from there.
  EXPECT_EQ(events.progress.position, 2);
  EXPECT_EQ(events.progress.maximum, 1000);
  EXPECT_EQ(events.progress.state, ProgressState::Running);
}

TEST_F(OperationReport, EndShowsFullBarColouredByOutcome) {
  for (bool failed : {false, true}) {
    link.StartOperation(300);
    link.EndOperation(failed);
    EXPECT_EQ(state.busy, 0);
    EXPECT_EQ(events.progress.position, 300);
    EXPECT_EQ(events.progress.state, failed ? ProgressState::Failed : ProgressState::Succeeded);
  }
}

TEST_F(OperationReport, TimeoutExactlyThousandTicksAfterLastByte) {
  Connected();
  state.operationCode = 23;
  link.StartOperation(128);
  // Half the watchdog is used up before the byte arrives. Had the byte not rearmed it, the timeout
  // would fall 500 ticks into the next 999 and busy would already be 0.
  Ticks(500);
  const Bytes reply = Reply(0x95, 0);
  line.Deliver(Bytes(reply.begin(), reply.begin() + 1));  // a byte arrives, the frame is not whole
  Ticks(999);
  EXPECT_EQ(state.busy, 1);
  EXPECT_TRUE(log.Lines().empty());
  link.Timer1Timer();
  EXPECT_EQ(state.busy, 0);
  ASSERT_EQ(log.Lines(), std::vector<std::string>{"> 操作超时！"});
  EXPECT_EQ(events.progress.state, ProgressState::Failed);
  EXPECT_EQ(events.progress.position, 128);
  EXPECT_TRUE(dialogs.messages.empty()) << "a timeout shows no box";
  // Twice the watchdog's span: if it still ran after the end, a second timeout line would be
  // logged.
  Ticks(2000);
  EXPECT_EQ(log.Count(), 1u) << "the watchdog counts only while busy";
}

TEST_F(OperationReport, SingleReplyOperationsCreepUntilFull) {
  struct Case {
    uint8_t operationCode;
    int expectedAfter10;
  };
  // Codes 19 and 57 move one step a tick, from 2 to 12 in ten ticks; 23 and 16 stay at 2, since
  // ticks alone do not move their bar.
  for (const Case c : {Case{19, 12}, Case{57, 12}, Case{23, 2}, Case{16, 2}}) {
    state.operationCode = c.operationCode;
    link.StartOperation(20);
    Ticks(10);
    EXPECT_EQ(events.progress.position, c.expectedAfter10) << int(c.operationCode);
  }
  state.operationCode = 19;
  link.StartOperation(20);
  // The maximum is reached after 18 ticks; without the stop the bar would stand at 102.
  Ticks(100);
  EXPECT_EQ(events.progress.position, 20) << "stops at the maximum";
}

TEST_F(OperationReport, EachEndIsReportedWithItsCodeAndText) {
  Connected();
  state.operationCode = 23;
  // EndOperation takes no text, so the success line has to be logged before it for the report to
  // carry that text. FailOperation needs only the code and finds the text itself.
  link.SetContinuation(23, [this](uint8_t result) {
    if (result == 0x1C) return link.FailOperation(result);
    link.LogLine("Main Flash编程操作成功！");
    link.EndOperation(false);
  });
  for (uint8_t result : {6, 0x1C}) {
    link.StartOperation(128);
    link.SendCommand(0x95, 0);
    line.Deliver(Reply(0x95, result));
  }
  link.StartOperation(128);
  Ticks(kWatchdogTicks);
  ASSERT_EQ(events.results.size(), 3u);
  // The reply's own code is reported even on success, hence 6 and not 0. A timeout has no reply to
  // take a code from, so it reports kNoResultCode.
  const struct {
    bool ok;
    int code;
    const char* text;
  } expected[] = {{true, 6, "Main Flash编程操作成功！"},
                  {false, 0x1C, "数据编程错误!"},
                  {false, kNoResultCode, "操作超时！"}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events.results[i].operationCode, 23);
    EXPECT_EQ(events.results[i].ok, expected[i].ok);
    EXPECT_EQ(events.results[i].resultCode, expected[i].code);
    EXPECT_EQ(events.results[i].text, expected[i].text);
  }
  EXPECT_EQ(log.Severities(),
            (std::vector<LogSeverity>{LogSeverity::Plain, LogSeverity::Failure, LogSeverity::Failure}));
}

TEST_F(OperationReport, BytesAreCountedFromTheOperationsFirstStage) {
  Connected();
  state.operationCode = 21;
  // Doing nothing here leaves busy at 1, which makes the second StartOperation below a further
  // stage instead of a new operation.
  link.SetContinuation(21, [](uint8_t) {});  // the operation goes on
  link.SendCommand(0x93, 5);
  link.StartOperation(100);
  EXPECT_EQ(link.BytesSent(), 0u) << "what went before the operation does not count";
  link.SendCommand(0x93, 5);
  const Bytes reply = Reply(0x93, 0);
  line.Deliver(reply);
  link.StartOperation(1200);  // the next stage, while busy
  link.SendCommand(0x93, 3);
  line.Deliver(reply);
  // writes[0] went out before the operation and is left out; the counters run on across the second
  // StartOperation and restart only once EndOperation has come between.
  EXPECT_EQ(link.BytesSent(), line.writes[1].size() + line.writes[2].size());
  EXPECT_EQ(link.BytesReceived(), 2 * reply.size());
  link.EndOperation(false);
  EXPECT_EQ(link.BytesReceived(), 2 * reply.size()) << "readable after the end";
  link.StartOperation(100);
  EXPECT_EQ(link.BytesSent(), 0u);
  EXPECT_EQ(link.BytesReceived(), 0u);
}

TEST_F(OperationReport, ResultTexts) {
  // Codes without a text of their own are shown in decimal behind a fixed 0, not padded to a
  // width: 7 gives 07 and 200 gives 0200.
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
  // The box shows the bare text; only the log line gets the clock's stamp.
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
