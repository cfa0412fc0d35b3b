#include <gtest/gtest.h>

#include "link_fixture.h"

namespace korvex {
namespace {

class Reception : public LinkFixture {
 protected:
  std::vector<uint8_t> results;  // what the continuation under code 23 saw

  void SetUp() override {
    Connected();
    state.operationCode = 23;
    link.SetContinuation(23, [this](uint8_t result) { results.push_back(result); });
    link.StartOperation(128);
  }
};

TEST_F(Reception, FrameInThreeChunksIsDispatchedOnceAfterTheLast) {
  const Bytes reply = Reply(0x95, 6);
  ASSERT_GE(reply.size(), 3u);
  const size_t cut1 = reply.size() / 3, cut2 = 2 * reply.size() / 3;
  const Bytes chunks[] = {Bytes(reply.begin(), reply.begin() + cut1),
                          Bytes(reply.begin() + cut1, reply.begin() + cut2),
                          Bytes(reply.begin() + cut2, reply.end())};
  for (int i = 0; i < 2; ++i) {
    for (int t = 0; t < 600; ++t) link.Timer1Timer();
    line.Deliver(chunks[i]);
    EXPECT_EQ(link.WatchdogCount(), kWatchdogTicks) << "each chunk rearms the watchdog";
    EXPECT_TRUE(results.empty());
  }
  line.Deliver(chunks[2]);
  EXPECT_EQ(results, std::vector<uint8_t>{6});
  EXPECT_EQ(link.ReceiveCount(), 0);
  EXPECT_EQ(state.busy, 1) << "the continuation decides how the operation goes on";
}

TEST_F(Reception, ByteByByteDeliveryMakesOneFrame) {
  const Bytes reply = Reply(0x95, 21, 4104);
  for (uint8_t b : reply) line.Deliver({b});
  EXPECT_EQ(results, std::vector<uint8_t>{21});
}

TEST_F(Reception, TwoRepliesInTurnReachTheContinuationInTurn) {
  line.Deliver(Reply(0x95, 0));
  line.Deliver(Reply(0x95, 0x1C));
  EXPECT_EQ(results, (std::vector<uint8_t>{0, 0x1C}));
}

TEST_F(Reception, CodeWithoutContinuationOnlyClearsBusy) {
  state.operationCode = 99;
  line.Deliver(Reply(0x93, 0x2A));
  EXPECT_EQ(state.busy, 0);
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(events.progress.position, 2) << "bar untouched";
}

TEST_F(Reception, ShortReplyIsMalformed) {
  line.Deliver(Reply(0x95, 0, 4));
  EXPECT_EQ(results, std::vector<uint8_t>{42});
}

TEST_F(Reception, ReplyAfterTimeoutGoesToTheSameContinuation) {
  for (int t = 0; t < kWatchdogTicks; ++t) link.Timer1Timer();
  ASSERT_EQ(state.busy, 0);
  line.Deliver(Reply(0x95, 0));
  EXPECT_EQ(results, std::vector<uint8_t>{0});
}

TEST_F(Reception, StartOperationDiscardsAnIncompleteFrame) {
  const Bytes reply = Reply(0x95, 0);
  line.Deliver(Bytes(reply.begin(), reply.end() - 1));
  EXPECT_GT(link.ReceiveCount(), 0);
  link.StartOperation(128);
  EXPECT_EQ(link.ReceiveCount(), 0);
  line.Deliver(Reply(0x95, 6));
  EXPECT_EQ(results, std::vector<uint8_t>{6});
}

TEST_F(Reception, OverflowStartsAgainAtZero) {
  const Bytes reply = Reply(0x95, 0);
  struct Case {
    const char* what;
    Bytes before;
  };
  const Case cases[] = {
      {"a buffer full of noise", Bytes(kBufferSize, 0x11)},
      {"noise that a chunk would run past", Bytes(kBufferSize - reply.size() / 2, 0x11)},
      {"one chunk larger than the buffer", Bytes(3 * kBufferSize, 0x11)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    results.clear();
    link.StartOperation(128);
    // Noise with no frame in it, delivered as chunks of up to 4 KiB (or at once).
    for (size_t at = 0; at < c.before.size();) {
      const size_t n =
          c.before.size() > kBufferSize ? c.before.size() : std::min<size_t>(4096, c.before.size() - at);
      line.Deliver(Bytes(c.before.begin() + at, c.before.begin() + at + n));
      at += n;
      EXPECT_LT(link.ReceiveCount(), kBufferSize);
    }
    line.Deliver(reply);
    EXPECT_EQ(results, std::vector<uint8_t>{0});
  }
}

TEST_F(Reception, DecodeFailureEndsOperationWithItsText) {
  Bytes reply = Reply(0x95, 0, 64);
  reply[reply.size() / 2] ^= 0x01;  // flip a bit inside the frame
  line.Deliver(reply);
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(state.busy, 0);
  EXPECT_EQ(events.progress.state, ProgressState::Failed);
  EXPECT_EQ(events.progress.position, 128);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].second, "数据包校验错误！");
}

}  // namespace
}  // namespace korvex
