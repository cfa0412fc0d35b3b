#include "codec/frame_receiver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace korvex {
namespace {

using Bytes = std::vector<uint8_t>;
using Outcome = FrameReceiver::Outcome;

Bytes Encode(const Bytes& raw) {
  Bytes out(kCodecBufferSize);
  out.resize(KorvexEnCodeTxBuffer(raw.data(), out.data(), static_cast<uint16_t>(raw.size())));
  return out;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

struct Result {
  size_t chunk = 0;  // 1-based chunk that brought the outcome; 0 for none
  int code = -1;
  Bytes frame;
  bool operator==(const Result&) const = default;
};

// The stateless way: collect everything, ask after every chunk, decode the buffer from byte 0.
Result Stateless(const Bytes& stream, size_t chunk) {
  Bytes rx;
  for (size_t at = 0, n = 1; at < stream.size(); at += chunk, ++n) {
    rx.insert(rx.end(), stream.begin() + at, stream.begin() + std::min(stream.size(), at + chunk));
    if (!CheckOnePacketIsReceivedRT(rx.data(), static_cast<uint16_t>(rx.size()))) continue;
    Bytes frame(kCodecBufferSize);
    uint16_t length = 0;
    const int code =
        GetAndDecodePacketFromBuffer(rx.data(), frame.data(), &length, static_cast<uint16_t>(rx.size()));
    frame.resize(length);
    return {n, code, frame};
  }
  return {};
}

Result Received(const Bytes& stream, size_t chunk) {
  FrameReceiver receiver;
  for (size_t at = 0, n = 1; at < stream.size(); at += chunk, ++n) {
    if (receiver.Append(stream.data() + at, std::min(chunk, stream.size() - at)) == Outcome::NeedMore)
      continue;
    Bytes frame(kCodecBufferSize);
    uint16_t length = 0;
    const int code = receiver.TakeFrame(frame.data(), &length);
    frame.resize(length);
    EXPECT_EQ(receiver.Collected(), 0u) << "between frames after an outcome";
    return {n, code, frame};
  }
  return {};
}

// Whatever the chunking, the receiver comes to the outcome the stateless check and decode come
// to, at the same chunk and with the same frame.
TEST(FrameReceiver, MatchesTheStatelessDecodeForEveryChunking) {
  std::mt19937 rng(11);
  Bytes raw(4202);
  for (auto& b : raw) b = static_cast<uint8_t>(rng());
  const Bytes good = Encode(raw);
  Bytes badCheck = good;
  badCheck[100] ^= 0x01;
  Bytes badEscape = Encode(Bytes{kFrameStart, 1, 2, 3, 4, 5});
  badEscape[2] = 0x41;  // an escape byte followed by what no escape makes
  const Bytes escapedAll = Encode(Bytes(300, kFrameEscape));
  const struct {
    const char* what;
    Bytes stream;
    int code;
  } cases[] = {
      {"a whole frame", good, kResultOk},
      {"noise before it", Concat({Bytes(77, 0x11), good}), kResultOk},
      {"a cut frame, then a whole one", Concat({Bytes(good.begin(), good.begin() + 900), good}), kResultOk},
      {"every byte escaped", escapedAll, kResultOk},
      {"a broken check", badCheck, kResultBadCheck},
      {"a broken escape", badEscape, kResultMalformed},
      {"fewer than four body bytes", Bytes{kFrameStart, 1, 2, kFrameEnd}, kResultMalformed},
      {"an escape before the end", Bytes{kFrameStart, 1, 2, 3, 4, kFrameEscape, kFrameEnd}, kResultMalformed},
      {"a frame and what follows it", Concat({good, Encode(Bytes(12, 9))}), kResultOk},
      {"an end byte with no start", Concat({Bytes{kFrameEnd, 5}, good}), kResultOk},
      {"no frame at all", Bytes(500, 0x22), -1},
  };
  for (const auto& c : cases)
    for (size_t chunk :
         {size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{64}, size_t{4096}, c.stream.size()}) {
      SCOPED_TRACE(testing::Message() << c.what << ", chunks of " << chunk);
      const Result expected = Stateless(c.stream, chunk);
      EXPECT_EQ(expected.code, c.code);
      EXPECT_EQ(Received(c.stream, chunk), expected);
    }
}

// A burst of junk that opens a frame and never ends it fills a buffer's worth of line bytes; the
// reply behind it, even one whose start byte comes just before that point, is not lost.
TEST(FrameReceiver, AReplyBehindAnOverlongBurstIsKept) {
  const Bytes reply = Encode(Bytes(60, 0x33));
  for (size_t junk : {kCodecBufferSize - 11, kCodecBufferSize - 1, kCodecBufferSize, 3 * kCodecBufferSize}) {
    SCOPED_TRACE(junk);
    const Bytes stream = Concat({Bytes{kFrameStart}, Bytes(junk, 0x11), reply});
    for (size_t chunk : {size_t{1}, size_t{4096}}) {
      FrameReceiver receiver;
      Outcome outcome = Outcome::NeedMore;
      for (size_t at = 0; at < stream.size() && outcome == Outcome::NeedMore; at += chunk) {
        outcome = receiver.Append(stream.data() + at, std::min(chunk, stream.size() - at));
        ASSERT_LT(receiver.Collected(), kCodecBufferSize);
      }
      ASSERT_EQ(outcome, Outcome::Frame) << "chunks of " << chunk;
      Bytes frame(kCodecBufferSize);
      uint16_t length = 0;
      EXPECT_EQ(receiver.TakeFrame(frame.data(), &length), kResultOk);
      EXPECT_EQ(Bytes(frame.begin(), frame.begin() + length), Bytes(60, 0x33));
    }
  }
}

TEST(FrameReceiver, ResetDropsTheFrameBeingCollected) {
  const Bytes reply = Encode(Bytes(20, 0x44));
  FrameReceiver receiver;
  EXPECT_EQ(receiver.Append(reply.data(), reply.size() - 1), Outcome::NeedMore);
  EXPECT_EQ(receiver.Collected(), reply.size() - 1);
  receiver.Reset();
  EXPECT_EQ(receiver.Collected(), 0u);
  EXPECT_EQ(receiver.Append(&reply.back(), 1), Outcome::NeedMore) << "an end byte alone is no frame";
  EXPECT_EQ(receiver.Append(reply.data(), reply.size()), Outcome::Frame);
}

}  // namespace
}  // namespace korvex
