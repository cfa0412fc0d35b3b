#include "codec/codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "codec/frame_decoder.h"

namespace korvex {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t kProbe[] = {0xC0, 0xA3, 0xA5, 0x35, 0xC0};

Bytes RandomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& x : b) x = static_cast<uint8_t>(rng());
  return b;
}

Bytes Encode(const Bytes& raw) {
  Bytes out(kCodecBufferSize);
  out.resize(KorvexEnCodeTxBuffer(raw.data(), out.data(), static_cast<uint16_t>(raw.size())));
  return out;
}

struct Decoded {
  int code;
  Bytes frame;
};

Decoded Decode(const Bytes& rx) {
  Bytes frame(kCodecBufferSize);
  uint16_t length = 0xFFFF;
  const int code =
      GetAndDecodePacketFromBuffer(rx.data(), frame.data(), &length, static_cast<uint16_t>(rx.size()));
  frame.resize(length);
  return {code, frame};
}

bool Whole(const Bytes& rx) {
  return CheckOnePacketIsReceivedRT(rx.data(), static_cast<uint16_t>(rx.size())) != 0;
}

Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Every raw length the host sends, with random contents and with contents that all need escaping.
TEST(Codec, RoundTripsEveryFrameLength) {
  for (size_t length : {58, 106, 522, 4106, 4154, 4202}) {
    for (const Bytes& raw : {RandomBytes(length, static_cast<unsigned>(length)), Bytes(length, kFrameStart),
                             Bytes(length, kFrameEscape)}) {
      SCOPED_TRACE(testing::Message() << "length " << length << " first byte " << int(raw[0]));
      const Bytes encoded = Encode(raw);
      ASSERT_GT(encoded.size(), raw.size());
      EXPECT_LE(encoded.size(), EncodedLengthBound(raw.size()));
      EXPECT_EQ(encoded.front(), kFrameStart);
      EXPECT_EQ(encoded.back(), kFrameEnd);
      // The delimiters never occur inside: that is what lets a receiver find the frame.
      EXPECT_EQ(std::count(encoded.begin() + 1, encoded.end() - 1, kFrameStart), 0);
      EXPECT_EQ(std::count(encoded.begin() + 1, encoded.end() - 1, kFrameEnd), 0);
      EXPECT_TRUE(Whole(encoded));
      const Decoded d = Decode(encoded);
      EXPECT_EQ(d.code, 0);
      EXPECT_EQ(d.frame, raw);
    }
  }
}

TEST(Codec, LargestFrameFitsTheTransmitBuffer) {
  const Bytes worst(4202, kFrameEnd);  // every byte escaped
  EXPECT_LE(Encode(worst).size(), kCodecBufferSize);
  const Bytes longest(kMaxRawLength, kFrameStart);
  EXPECT_LE(Encode(longest).size(), kCodecBufferSize);
  EXPECT_EQ(Decode(Encode(longest)).frame, longest);

  Bytes out(EncodedLengthBound(kMaxRawLength + 1), 0xAA);
  const Bytes tooLong(kMaxRawLength + 1, 1);
  EXPECT_EQ(KorvexEnCodeTxBuffer(tooLong.data(), out.data(), static_cast<uint16_t>(tooLong.size())), 0);
  EXPECT_EQ(out[0], 0xAA) << "nothing written";
}

TEST(Codec, EmptyFrameRoundTrips) {
  const Decoded d = Decode(Encode({}));
  EXPECT_EQ(d.code, 0);
  EXPECT_TRUE(d.frame.empty());
}

// The host asks after every chunk, over everything collected so far.
TEST(Codec, WholeFrameIsFoundOnlyWithItsLastChunk) {
  const Bytes raw = RandomBytes(4202, 7);
  const Bytes encoded = Encode(raw);
  for (size_t n = 0; n < encoded.size(); ++n)
    ASSERT_FALSE(CheckOnePacketIsReceivedRT(encoded.data(), static_cast<uint16_t>(n))) << "prefix " << n;

  std::mt19937 rng(11);
  for (int round = 0; round < 200; ++round) {
    Bytes rx;
    size_t at = 0;
    while (at < encoded.size()) {
      const size_t chunk = std::min<size_t>(1 + rng() % 700, encoded.size() - at);
      rx.insert(rx.end(), encoded.begin() + at, encoded.begin() + at + chunk);
      at += chunk;
      ASSERT_EQ(Whole(rx), at == encoded.size()) << "round " << round << " at " << at;
    }
    ASSERT_EQ(Decode(rx).frame, raw);
  }
}

TEST(Codec, ProbeIsNeverAFrame) {
  const Bytes probe(std::begin(kProbe), std::end(kProbe));
  EXPECT_FALSE(Whole(probe));
  EXPECT_EQ(Decode(probe).code, kResultMalformed);
  // Nor a prefix of one: every encoded frame opens with the start byte.
  EXPECT_NE(probe[0], kFrameStart);
  EXPECT_EQ(std::count_if(probe.begin(), probe.end(),
                          [](uint8_t b) { return b == kFrameStart || b == kFrameEnd || b == kFrameEscape; }),
            0);
  // A probe in front of a frame is skipped like noise.
  const Bytes raw = RandomBytes(88, 5);
  EXPECT_EQ(Decode(Concat(probe, Encode(raw))).frame, raw);
}

TEST(Codec, NoiseAndCutFramesBeforeAFrameAreSkipped) {
  const Bytes raw = RandomBytes(106, 9);
  const Bytes encoded = Encode(raw);
  const Bytes noise = {0x00, 0xFF, kFrameEnd, 0x13, kFrameEscape, 0x55};
  const Bytes cut(encoded.begin(), encoded.begin() + 40);  // a frame whose end was lost
  for (const Bytes& before : {noise, cut, Concat(noise, cut)}) {
    const Bytes rx = Concat(before, encoded);
    EXPECT_TRUE(Whole(rx));
    const Decoded d = Decode(rx);
    EXPECT_EQ(d.code, 0);
    EXPECT_EQ(d.frame, raw);
  }
  // Of two frames the first is decoded.
  EXPECT_EQ(Decode(Concat(encoded, Encode(RandomBytes(58, 1)))).frame, raw);
}

struct BrokenCase {
  const char* what;
  Bytes rx;
  int code;
};

TEST(Codec, BrokenFramesGiveTheirCodes) {
  const Bytes raw = RandomBytes(522, 21);
  const Bytes good = Encode(raw);
  auto flipped = [&](size_t at) {
    Bytes b = good;
    b[at] ^= 0x01;
    return b;
  };
  auto without = [&](size_t at) {
    Bytes b = good;
    b.erase(b.begin() + static_cast<long>(at));
    return b;
  };
  // Flip only bytes that stay ordinary, so the damage is to the contents, not the framing.
  size_t plain = 1;
  while (good[plain] >= 0x7C && good[plain] <= 0x7F) ++plain;
  size_t lastPlain = good.size() - 2;
  while (good[lastPlain] >= 0x7C && good[lastPlain] <= 0x7F) --lastPlain;

  Bytes oversized = {kFrameStart};
  oversized.insert(oversized.end(), kMaxRawLength + kLineCheckLength + 1, 0x11);
  oversized.push_back(kFrameEnd);

  const BrokenCase cases[] = {
      {"bit flipped in the data", flipped(plain), kResultBadCheck},
      {"bit flipped in the check", flipped(lastPlain), kResultBadCheck},
      {"byte lost", without(plain), kResultBadCheck},
      {"escape before an ordinary byte",
       {kFrameStart, 1, 2, kFrameEscape, 0x41, 3, 4, 5, kFrameEnd},
       kResultMalformed},
      {"escape before the end byte", {kFrameStart, 1, 2, 3, 4, kFrameEscape, kFrameEnd}, kResultMalformed},
      {"shorter than the check", {kFrameStart, 1, 2, 3, kFrameEnd}, kResultMalformed},
      {"no body", {kFrameStart, kFrameEnd}, kResultMalformed},
      {"longer than any frame", oversized, kResultMalformed},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(Whole(c.rx)) << c.what;
    EXPECT_EQ(Decode(c.rx).code, c.code) << c.what;
  }
}

TEST(Codec, NoWholeFrameDecodesAsMalformed) {
  const Bytes encoded = Encode(RandomBytes(58, 2));
  for (const Bytes& rx : {Bytes{}, Bytes(encoded.begin(), encoded.end() - 1), Bytes{kFrameEnd, 1, 2}}) {
    EXPECT_FALSE(Whole(rx));
    EXPECT_EQ(Decode(rx).code, kResultMalformed);
  }
}

// The programmer's side keeps one decoder for the whole stream.
TEST(FrameDecoder, DecodesAStreamOfFramesWithTypedOutcomes) {
  const Bytes a = RandomBytes(58, 30), b = RandomBytes(4106, 31);
  Bytes badCheck = Encode(a);
  badCheck[badCheck.size() - 2] ^= 0x01;
  if (badCheck[badCheck.size() - 2] >= 0x7D) badCheck[badCheck.size() - 2] = 0x10;
  const Bytes stream =
      Concat(Concat(Concat(Encode(a), {0x00, 0xC0}), badCheck), Concat({kFrameStart, kFrameEnd}, Encode(b)));

  Bytes out(kDecoderCapacity);
  FrameDecoder decoder(out.data());
  std::vector<FrameDecoder::Outcome> outcomes;
  std::vector<Bytes> frames;
  for (uint8_t byte : stream) {
    const auto outcome = decoder.Feed(byte);
    if (outcome == FrameDecoder::Outcome::NeedMore) continue;
    outcomes.push_back(outcome);
    if (outcome == FrameDecoder::Outcome::Frame)
      frames.emplace_back(out.begin(), out.begin() + decoder.Length());
  }
  using O = FrameDecoder::Outcome;
  EXPECT_EQ(outcomes, (std::vector<O>{O::Frame, O::BadCheck, O::Malformed, O::Frame}));
  EXPECT_EQ(frames, (std::vector<Bytes>{a, b}));
  EXPECT_TRUE(decoder.Hunting());
}

}  // namespace
}  // namespace korvex
