/*
 * Feeds bytes to the link as a serial line would, in pieces, run together, damaged, late or behind
 * noise, and checks which replies reach the continuation. SetUp leaves one 0x95 frame in flight
 * under operation code 23, so a test can deliver its reply at once. A reply uses up the frame in
 * flight, so each further one needs another Send first. Timer ticks drive both the watchdog and
 * the quiet-line guard that follows a timeout.
 */
#include <gtest/gtest.h>

#include "link_fixture.h"

namespace korvex {
namespace {

// The first argument is taken by value, so the caller's bytes stay as they were.
Bytes Concat(Bytes first, const Bytes& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

class Reception : public LinkFixture {
 protected:
  std::vector<uint8_t> results;  // what the continuation under code 23 saw

  // The line must be open before Send, because the fake line keeps no writes while closed. The
  // frame sent here is writes[0] in every test below.
  void SetUp() override {
    Connected();
    state.operationCode = 23;
    link.SetContinuation(23, [this](uint8_t result) { results.push_back(result); });
    link.StartOperation(128);
    Send();
  }

  // A programming frame: its reply is awaited.
  void Send() { link.SendCommand(0x95, 0); }
};

TEST_F(Reception, FrameInThreeChunksIsDispatchedOnceAfterTheLast) {
  const Bytes reply = Reply(0x95, 6);
  // With fewer than three bytes, one of the chunks would be empty and the test would prove less.
  ASSERT_GE(reply.size(), 3u);
  const size_t cut1 = reply.size() / 3, cut2 = 2 * reply.size() / 3;
  const Bytes chunks[] = {Bytes(reply.begin(), reply.begin() + cut1),
                          Bytes(reply.begin() + cut1, reply.begin() + cut2),
                          Bytes(reply.begin() + cut2, reply.end())};
  for (int i = 0; i < 2; ++i) {
    // The two waits add up to 1200 ticks, more than one watchdog span, so the operation survives
    // only because the first chunk rearmed it.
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
  // A long reply fed byte by byte offers thousands of incomplete prefixes; a single entry in
  // results shows that none of them was taken for a frame.
  const Bytes reply = Reply(0x95, 21, 4104);
  for (uint8_t b : reply) line.Deliver({b});
  EXPECT_EQ(results, std::vector<uint8_t>{21});
}

TEST_F(Reception, TwoRepliesInTurnReachTheContinuationInTurn) {
  line.Deliver(Reply(0x95, 0));
  // Without this second frame, the next reply would be dropped as answering nothing.
  Send();
  line.Deliver(Reply(0x95, 0x1C));
  EXPECT_EQ(results, (std::vector<uint8_t>{0, 0x1C}));
}

TEST_F(Reception, CodeWithoutContinuationOnlyClearsBusy) {
  state.operationCode = 99;
  // The reply must name the command last sent. Were the 0x95 frame from SetUp still the awaited
  // one, the 0x93 reply would be dropped and busy would stay 1.
  link.SendCommand(0x93, 5);
  line.Deliver(Reply(0x93, 0x2A));
  EXPECT_EQ(state.busy, 0);
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(events.progress.position, 2) << "bar untouched";
}

TEST_F(Reception, ShortReplyIsMalformed) {
  line.Deliver(Reply(0x95, 0, 4));
  // The reply says 0, but four decoded bytes are too few to be believed, so the continuation gets
  // 42 (0x2A), the code for a malformed packet.
  EXPECT_EQ(results, std::vector<uint8_t>{42});
}

// A reply is taken only for the frame in flight, and only when it names that frame's command.
TEST_F(Reception, RepliesThatAnswerNoFrameInFlightAreDroppedWithANote) {
  // Uses up the frame sent by SetUp, so the first case below starts with nothing in flight.
  line.Deliver(Reply(0x95, 6));
  ASSERT_EQ(results, std::vector<uint8_t>{6});
  const struct {
    const char* what;
    Bytes reply;
    // False leaves no frame waiting, which selects the note about nothing in flight; true selects
    // the note naming the awaited command.
    bool sendFirst;
    const char* note;
  } cases[] = {
      {"a duplicate", Reply(0x95, 6), false, "> 丢弃应答：命令0x95，此时没有等待应答的帧"},
      {"another command's reply", Reply(0x9B, 0), true, "> 丢弃应答：命令0x9B，等待的是命令0x95的应答"},
      {"the probe's reply", ProbeReply("Korvex715Car", '3'), true,
       "> 丢弃应答：命令0x05，等待的是命令0x95的应答"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.sendFirst) Send();
    log.Clear();
    line.Deliver(c.reply);
    EXPECT_EQ(results, std::vector<uint8_t>{6}) << "no continuation";
    EXPECT_EQ(log.Lines(), std::vector<std::string>{c.note});
    EXPECT_EQ(log.Severities(), std::vector<LogSeverity>{LogSeverity::Plain});
    EXPECT_EQ(state.busy, 1);
    EXPECT_EQ(events.progress.state, ProgressState::Running);
    EXPECT_TRUE(events.results.empty());
    EXPECT_TRUE(dialogs.messages.empty());
  }
  // A dropped reply leaves the wait in place: the frame sent in the last case is still open for
  // its real answer.
  line.Deliver(Reply(0x95, 0x1C));
  EXPECT_EQ(results, (std::vector<uint8_t>{6, 0x1C})) << "the frame in flight still gets its own reply";
}

TEST_F(Reception, AReplyBehindADroppedOneInTheSameChunkIsTaken) {
  Bytes chunk = Reply(0x9B, 0);
  const Bytes own = Reply(0x95, 0x1C);
  // Both frames arrive in one call, so dropping the first must remove just its own bytes and go on
  // reading the rest of the collection.
  chunk.insert(chunk.end(), own.begin(), own.end());
  line.Deliver(chunk);
  EXPECT_EQ(results, std::vector<uint8_t>{0x1C});
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"> 丢弃应答：命令0x9B，等待的是命令0x95的应答"});
  EXPECT_EQ(link.ReceiveCount(), 0);
}

TEST_F(Reception, AnUndecodableFrameWithNothingInFlightChangesNothing) {
  // With the frame answered, the damaged one that follows has no operation step to fail. The same
  // damage while a frame is in flight ends the operation with a box, as the last test shows.
  line.Deliver(Reply(0x95, 6));
  Bytes broken = Reply(0x95, 0, 64);
  broken[broken.size() / 2] ^= 0x01;
  log.Clear();
  line.Deliver(broken);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"> 丢弃应答：数据包无法解码，此时没有等待应答的帧"});
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(events.progress.state, ProgressState::Running);
}

// Changed on purpose: the late reply of a timed-out frame no longer reaches the continuation.
TEST_F(Reception, AReplyAfterTheTimeoutIsDropped) {
  for (int t = 0; t < kWatchdogTicks; ++t) link.Timer1Timer();
  ASSERT_EQ(state.busy, 0);
  line.Deliver(Reply(0x95, 0));
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{"> 操作超时！", "> 丢弃应答：命令0x95，此时没有等待应答的帧"}));
  EXPECT_EQ(events.progress.state, ProgressState::Failed);
  // The one result is the timeout's own; the late reply adds none.
  EXPECT_EQ(events.results.size(), 1u);
}

TEST_F(Reception, TheTimeoutDiscardsThePartialFrame) {
  const Bytes reply = Reply(0x95, 0);
  // Everything but the last byte, so the collection holds an unfinished frame when the watchdog
  // runs out.
  line.Deliver(Bytes(reply.begin(), reply.end() - 1));
  for (int t = 0; t < kWatchdogTicks; ++t) link.Timer1Timer();
  EXPECT_EQ(link.ReceiveCount(), 0);
}

// After a timeout the next operation's first frame waits for a quiet line; what arrives in the
// meantime (the late reply, with the same command) is discarded, and restarts the wait.
TEST_F(Reception, AfterATimeoutTheNextOperationWaitsForAQuietLine) {
  for (int t = 0; t < kWatchdogTicks; ++t) link.Timer1Timer();
  const size_t sent = line.writes.size();
  link.StartOperation(128);
  Send();
  EXPECT_EQ(line.writes.size(), sent) << "held";
  // Stops one tick short of the release, so the late reply lands at the last moment at which it
  // can still restart the wait.
  for (int t = 0; t < kGuardTicks - 1; ++t) link.Timer1Timer();
  line.Deliver(Reply(0x95, 0));  // the late reply
  EXPECT_EQ(link.GuardTicks(), kGuardTicks);
  for (int t = 0; t < kGuardTicks - 1; ++t) link.Timer1Timer();
  EXPECT_EQ(line.writes.size(), sent);
  // This tick completes a full guard span without traffic and releases the held frame.
  link.Timer1Timer();
  ASSERT_EQ(line.writes.size(), sent + 1) << "sent once the line was quiet";
  EXPECT_EQ(Sent(sent)[0], 0x95);
  EXPECT_TRUE(results.empty());
  line.Deliver(Reply(0x95, 0x1C));
  EXPECT_EQ(results, std::vector<uint8_t>{0x1C}) << "its own reply";

  // The guard was spent on the previous operation, so this frame goes out at once.
  link.StartOperation(128);
  Send();
  EXPECT_EQ(line.writes.size(), sent + 2) << "only the operation right after a timeout waits";
}

TEST_F(Reception, ALineThatNeverGoesQuietStillTimesOut) {
  for (int t = 0; t < kWatchdogTicks; ++t) link.Timer1Timer();
  link.StartOperation(128);
  Send();
  for (int t = 0; t < kWatchdogTicks; ++t) {
    // One byte a tick restarts the guard each time, so the frame stays held. These discarded bytes
    // must not rearm the watchdog too, or the operation would never end.
    line.Deliver({0x11});
    link.Timer1Timer();
  }
  EXPECT_EQ(state.busy, 0);
  EXPECT_EQ(log.Lines().back(), "> 操作超时！");
  link.Timer1Timer();
  // The single write is the frame from SetUp. The extra tick before this check shows that the
  // timeout also gave up the held frame.
  EXPECT_EQ(line.writes.size(), 1u) << "the held frame was never sent";
}

TEST_F(Reception, StartOperationDiscardsAnIncompleteFrame) {
  const Bytes reply = Reply(0x95, 0);
  line.Deliver(Bytes(reply.begin(), reply.end() - 1));
  EXPECT_GT(link.ReceiveCount(), 0);
  // If the unfinished frame were kept, the next reply would be appended to it and the two could
  // not be told apart.
  link.StartOperation(128);
  EXPECT_EQ(link.ReceiveCount(), 0);
  Send();
  line.Deliver(Reply(0x95, 6));
  EXPECT_EQ(results, std::vector<uint8_t>{6});
}

// However much junk comes first, the collection never holds a whole buffer, and the reply behind
// it is taken: even behind a start byte that never got its end, and whether the reply comes in
// the junk's last chunk or after it.
TEST_F(Reception, AReplyBehindAnOverflowIsKept) {
  const Bytes reply = Reply(0x95, 0);
  const Bytes opened{kFrameStart};
  struct Case {
    const char* what;
    Bytes before;
  };
  // The second case leaves free only half the reply's size, so the reply begins inside the buffer
  // and would run past its end.
  const Case cases[] = {
      {"a buffer full of noise", Bytes(kBufferSize, 0x11)},
      {"noise that a chunk would run past", Bytes(kBufferSize - reply.size() / 2, 0x11)},
      {"one chunk larger than the buffer", Bytes(3 * kBufferSize, 0x11)},
      {"an opened frame that never ends", Concat(opened, Bytes(kBufferSize + 100, 0x11))},
      {"an opened frame cut by the reply's start", Concat(opened, Bytes(kBufferSize - 20, 0x11))},
  };
  for (const Case& c : cases)
    for (bool sameChunk : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.what << (sameChunk ? ", reply in the last chunk" : ""));
      results.clear();
      // Each round needs a fresh start: it clears what the previous round left in the collection
      // and puts a new frame in flight.
      link.StartOperation(128);
      Send();
      const Bytes stream = sameChunk ? Concat(c.before, reply) : c.before;
      // Delivered as chunks of up to 4 KiB (or at once).
      for (size_t at = 0; at < stream.size();) {
        // When the junk alone exceeds the buffer, the whole stream comes in one call, which tests
        // a chunk that cannot fit; otherwise it is cut at 4096 bytes, so the collection fills step
        // by step.
        const size_t n =
            c.before.size() > kBufferSize ? stream.size() : std::min<size_t>(4096, stream.size() - at);
        line.Deliver(Bytes(stream.begin() + at, stream.begin() + at + n));
        at += n;
        // Strictly less, and checked after each chunk: a completely full collection would leave no
        // room for the next byte.
        EXPECT_LT(link.ReceiveCount(), kBufferSize);
      }
      if (!sameChunk) line.Deliver(reply);
      EXPECT_EQ(results, std::vector<uint8_t>{0});
    }
}

TEST_F(Reception, DecodeFailureEndsOperationWithItsText) {
  // 64 decoded bytes put the middle of the frame well away from its start and end, so the frame is
  // still recognised as whole and fails only when decoded.
  Bytes reply = Reply(0x95, 0, 64);
  reply[reply.size() / 2] ^= 0x01;  // flip a bit inside the frame
  line.Deliver(reply);
  // The continuation is not called with an error code; the link ends the operation itself, with a
  // full bar in the failed state and one box.
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(state.busy, 0);
  EXPECT_EQ(events.progress.state, ProgressState::Failed);
  EXPECT_EQ(events.progress.position, 128);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].second, "数据包校验错误！");
}

}  // namespace
}  // namespace korvex
