#include "sim/firmware.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "codec/codec.h"
#include "device_link/config_frame_constants.h"
#include "device_link/frame_layout.h"
#include "sim_frames.h"

namespace korvex {
namespace {

using namespace korvex::simtest;

FirmwareOptions WithVersion(char versionChar) {
  FirmwareOptions options;
  options.versionChar = versionChar;
  return options;
}

Bytes NameArea(const std::string& name) {
  Bytes area(kDeviceNameArea, 0);
  std::copy(name.begin(), name.end(), area.begin());
  return area;
}

Reply Probe(Firmware& firmware) {
  firmware.Feed(kProbe.data(), kProbe.size());
  return DecodeReply(firmware.TakeOutput());
}

TEST(Firmware, AnswersTheProbeWithItsNameAndVersion) {
  struct Case {
    std::string name;
    char versionChar;
  };
  for (const Case& c : {Case{"Korvex715Car", '3'}, Case{"Korvex715CAR", '2'}}) {
    FirmwareOptions options;
    options.deviceName = c.name;
    options.versionChar = c.versionChar;
    Firmware firmware(options);
    const Reply reply = Probe(firmware);
    ASSERT_EQ(reply.decode, 0);
    ASSERT_EQ(reply.frame.size(), kProbeReplyLength);
    EXPECT_EQ(reply.frame[0], kIdentificationReply);
    EXPECT_EQ(KorvexCheckReturnPacketValid(reply.frame.data(), kProbeReplyLength), 0);
    EXPECT_EQ(reply.frame[kReplyVersionCharAt], c.versionChar);
    EXPECT_EQ(KorvexCheckDeviceID(reply.frame.data(), NameArea(c.name).data(), kIdentificationReply), 0)
        << c.name;
    EXPECT_NE(KorvexCheckDeviceID(reply.frame.data(), NameArea("Korvex715Cax").data(), kIdentificationReply),
              0);
  }
}

TEST(Firmware, FindsTheProbeInAnyChunkingAndOnlyBetweenFrames) {
  Firmware firmware;
  const Bytes stream = {0x00, 0xC0, 0xC0, 0xA3, 0xA5, 0x35, 0xC0, 0x35};  // junk, then the probe
  for (uint8_t byte : stream) firmware.Feed(&byte, 1);
  EXPECT_EQ(DecodeReply(firmware.TakeOutput()).frame.size(), kProbeReplyLength);
  EXPECT_EQ(firmware.ProbesAnswered(), 1u);

  // The probe's bytes inside a frame are frame data.
  Bytes frame = BuildFrame(0x93, 3, FrameShape::Command, true);
  std::copy(kProbe.begin(), kProbe.end(), frame.begin() + 20);
  Seal(frame);
  const Reply reply = Exchange(firmware, frame);
  EXPECT_EQ(reply.frame[0], 0x93);
  EXPECT_EQ(firmware.ProbesAnswered(), 1u);
}

// Every well-formed frame gets its command's answer, not a frame error. A fresh erased V850
// chip has no E2, and nothing is downloaded before a configuration.
TEST(Firmware, AnswersEveryWellFormedFrame) {
  struct Case {
    uint8_t command;
    uint16_t argument;
    FrameShape shape;
    size_t replyData;
    int result;
  };
  const Case cases[] = {
      {0x93, 0x03, FrameShape::Command, 0, 0},  {0x93, 0x05, FrameShape::Command, 0, 0},
      {0x93, 0x73, FrameShape::Command, 8, 0},  {0x9B, 8, FrameShape::Command, 4096, 0},
      {0x9D, 4, FrameShape::Command, 4096, 0},  {0x97, 0, FrameShape::Command, 0, 4},
      {0x9E, 0, FrameShape::Command, 80, 0},    {0x95, 12, FrameShape::Programming, 0, 0},
      {0x99, 0, FrameShape::Programming, 0, 0}, {0x96, 4, FrameShape::Programming, 0, 4},
      {0x55, 0, FrameShape::Download, 0, 5},    {0x53, 0x1234, FrameShape::Configuration, 0, 0},
  };
  for (bool extended : {true, false}) {
    Firmware firmware(WithVersion(extended ? '3' : '2'));
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "command " << int(c.command) << " argument " << c.argument
                                      << (extended ? " extended" : " normal"));
      const Reply reply = Exchange(firmware, BuildFrame(c.command, c.argument, c.shape, extended));
      ASSERT_EQ(reply.decode, 0);
      ASSERT_EQ(reply.frame.size(), kReplyHeaderLength + c.replyData);
      EXPECT_EQ(reply.frame[0], c.command);
      EXPECT_EQ(KorvexCheckReturnPacketValid(reply.frame.data(), static_cast<uint16_t>(reply.frame.size())),
                c.result);
      if (c.replyData == kDataBytes) {
        EXPECT_TRUE(std::all_of(reply.frame.begin() + kReplyDataAt, reply.frame.end(),
                                [](uint8_t b) { return b == 0xFF; }));
      }
    }
  }
}

TEST(Firmware, RejectsBrokenFramesWithTheProgrammersCodes) {
  auto edited = [](Bytes frame, size_t at, uint8_t value, bool reseal = true) {
    frame[at] = value;
    if (reseal) Seal(frame);
    return frame;
  };
  auto resized = [](Bytes frame, size_t length) {
    frame.resize(length);
    Seal(frame);
    return frame;
  };
  const Bytes command = BuildFrame(0x93, 3, FrameShape::Command, true);
  const Bytes programming = BuildFrame(0x95, 0, FrameShape::Programming, true);
  const Bytes download = BuildFrame(0x55, 0, FrameShape::Download, true);
  const Bytes configuration = BuildFrame(0x53, 7, FrameShape::Configuration, true);
  struct Case {
    const char* what;
    Bytes frame;
    int code;
  };
  const Case cases[] = {
      {"frame checksum wrong", edited(command, 40, 0x5A, false), 35},
      {"checksum bytes swapped", edited(edited(command, 104, command[105], false), 105, command[104], false),
       35},
      {"normal-mode frame to an extended peer", BuildFrame(0x93, 3, FrameShape::Command, false), 42},
      {"normal mode byte in an extended frame", edited(command, kHeaderMode, kModeNormal), 42},
      {"data payload kind in a command frame", edited(command, kHeaderPayloadKind, kPayloadData), 42},
      {"programming frame without its data", resized(programming, 106), 42},
      {"programming frame, command payload kind", edited(programming, kHeaderPayloadKind, kPayloadCommand),
       42},
      {"download frame with a mode byte", edited(download, kHeaderMode, kModeExtended), 42},
      {"download frame one byte short", resized(download, 4105), 42},
      {"configuration frame, payload kind 0", edited(configuration, kHeaderPayloadKind, 0), 42},
      {"configuration tag wrong",
       edited(configuration, kConfigTagAt + 2, configuration[kConfigTagAt + 2] ^ 0x01), 5},
      {"configuration copy differs",
       edited(configuration, kConfigCopyAt + 200, configuration[kConfigCopyAt + 200] ^ 0x80), 15},
      {"configuration scrambled with another argument", edited(configuration, kHeaderArgument, 8), 5},
      {"shorter than a header", Bytes{0x93, 3, 0, 7}, 42},
      {"unknown command byte", edited(command, kHeaderCommand, 0x42), 37},
      {"unknown device command", edited(command, kHeaderArgument, 0x99), 4},
  };
  Firmware firmware;
  for (const Case& c : cases) {
    const Reply reply = Exchange(firmware, c.frame);
    ASSERT_EQ(reply.decode, 0) << c.what;
    EXPECT_EQ(KorvexCheckReturnPacketValid(reply.frame.data(), static_cast<uint16_t>(reply.frame.size())),
              c.code)
        << c.what;
  }
  EXPECT_EQ(firmware.Requests(), std::size(cases));
}

TEST(Firmware, AnswersLineErrorsWithTheCodecsCodes) {
  Firmware firmware;
  Bytes badCheck = Encode(BuildFrame(0x93, 3, FrameShape::Command, true));
  badCheck[3] = badCheck[3] == 0x11 ? 0x12 : 0x11;
  const Bytes malformed = {kFrameStart, 1, 2, kFrameEscape, 0x41, 3, 4, 5, kFrameEnd};
  for (const auto& [line, code] : {std::pair{badCheck, 35}, std::pair{malformed, 42}}) {
    firmware.Feed(line.data(), line.size());
    const Reply reply = DecodeReply(firmware.TakeOutput());
    ASSERT_EQ(reply.decode, 0);
    EXPECT_EQ(KorvexCheckReturnPacketValid(reply.frame.data(), static_cast<uint16_t>(reply.frame.size())),
              code);
  }
}

TEST(Firmware, FaultSilentAfter) {
  FirmwareOptions options;
  options.silentAfter = 1;
  Firmware firmware(options);
  EXPECT_EQ(Probe(firmware).decode, 0);
  const Bytes frame = Encode(BuildFrame(0x93, 3, FrameShape::Command, true));
  firmware.Feed(frame.data(), frame.size());
  EXPECT_TRUE(firmware.TakeOutput().empty());
  EXPECT_EQ(firmware.Requests(), 2u);
}

TEST(Firmware, FaultCorruptReplyBreaksOnlyThatReply) {
  FirmwareOptions options;
  options.corruptReply = 2;
  Firmware firmware(options);
  const Bytes read = BuildFrame(0x9B, 0, FrameShape::Command, true);
  EXPECT_EQ(Probe(firmware).decode, 0);
  EXPECT_EQ(Exchange(firmware, read).decode, kResultBadCheck);
  EXPECT_EQ(Exchange(firmware, read).decode, 0);
}

TEST(Firmware, FaultErrorCodeForACommandAndArgument) {
  FirmwareOptions options;
  options.errorCodes = {{0x95, 8, 28}, {0x93, std::nullopt, 29}};
  Firmware firmware(options);
  auto result = [&](uint8_t command, uint16_t argument, FrameShape shape) {
    const Reply reply = Exchange(firmware, BuildFrame(command, argument, shape, true));
    return KorvexCheckReturnPacketValid(reply.frame.data(), static_cast<uint16_t>(reply.frame.size()));
  };
  EXPECT_EQ(result(0x95, 4, FrameShape::Programming), 0);
  EXPECT_EQ(result(0x95, 8, FrameShape::Programming), 28);
  EXPECT_EQ(result(0x93, 3, FrameShape::Command), 29);
  EXPECT_EQ(result(0x93, 0x33, FrameShape::Command), 29);
  EXPECT_EQ(result(0x9B, 8, FrameShape::Command), 0);
}

TEST(Firmware, FaultHangupAfterTheNthReply) {
  FirmwareOptions options;
  options.hangupAfter = 2;
  Firmware firmware(options);
  EXPECT_EQ(Probe(firmware).decode, 0);
  EXPECT_FALSE(firmware.HungUp());
  EXPECT_EQ(Exchange(firmware, BuildFrame(0x93, 3, FrameShape::Command, true)).decode, 0);
  EXPECT_TRUE(firmware.HungUp());
  firmware.Feed(kProbe.data(), kProbe.size());
  EXPECT_TRUE(firmware.TakeOutput().empty());

  options.hangupAfter = 0;
  EXPECT_TRUE(Firmware(options).HungUp());
}

// Every whole frame in what came back, decoded, in order.
std::vector<Bytes> DecodeAll(const Bytes& line) {
  std::vector<Bytes> frames;
  for (auto at = line.begin(); (at = std::find(at, line.end(), kFrameStart)) != line.end();) {
    const auto end = std::find(at, line.end(), kFrameEnd);
    if (end == line.end()) break;
    const Reply reply = DecodeReply(Bytes(at, end + 1));
    EXPECT_EQ(reply.decode, 0);
    frames.push_back(reply.frame);
    at = end + 1;
  }
  return frames;
}

TEST(Firmware, FaultDuplicateReplyComesAgainAheadOfTheNextOne) {
  FirmwareOptions options;
  options.duplicateReply = 1;
  Firmware firmware(options);
  const Bytes probeReply = Probe(firmware).frame;
  const Bytes frame = Encode(BuildFrame(0x93, 0x33, FrameShape::Command, true));
  firmware.Feed(frame.data(), frame.size());
  const std::vector<Bytes> replies = DecodeAll(firmware.TakeOutput());
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[0], probeReply);
  EXPECT_EQ(replies[1][0], 0x93);
  firmware.Feed(frame.data(), frame.size());
  EXPECT_EQ(DecodeAll(firmware.TakeOutput()).size(), 1u) << "once";
}

TEST(Firmware, FaultDelayReplyHoldsItAndTheRepliesAfterIt) {
  FirmwareOptions options;
  options.delayReply = ReplyDelayFault{2, 1500};
  Firmware firmware(options);
  EXPECT_EQ(Probe(firmware).decode, 0);
  EXPECT_FALSE(firmware.TakeHoldMs());
  const Bytes info = Encode(BuildFrame(0x9E, 0, FrameShape::Command, true));
  const Bytes erase = Encode(BuildFrame(0x93, 3, FrameShape::Command, true));
  firmware.Feed(info.data(), info.size());
  EXPECT_TRUE(firmware.TakeOutput().empty());
  EXPECT_EQ(firmware.TakeHoldMs(), 1500u);
  EXPECT_FALSE(firmware.TakeHoldMs()) << "told once";
  firmware.Feed(erase.data(), erase.size());
  EXPECT_TRUE(firmware.TakeOutput().empty()) << "the programmer answers in order";
  firmware.ReleaseHeld();
  const std::vector<Bytes> replies = DecodeAll(firmware.TakeOutput());
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[0][0], 0x9E);
  EXPECT_EQ(replies[1][0], 0x93);
  EXPECT_FALSE(firmware.Holding());
}

TEST(Firmware, FaultShortReplyKeepsOnlyItsFirstBytesValidlyFramed) {
  FirmwareOptions options;
  options.shortReply = ShortReplyFault{2, 20};
  Firmware firmware(options);
  EXPECT_EQ(Probe(firmware).frame.size(), kProbeReplyLength);
  const Bytes info = BuildFrame(0x9E, 0, FrameShape::Command, true);
  const Reply shortened = Exchange(firmware, info);
  ASSERT_EQ(shortened.decode, 0);
  EXPECT_EQ(shortened.frame.size(), 20u);
  EXPECT_EQ(shortened.frame[0], 0x9E);
  EXPECT_GT(Exchange(firmware, info).frame.size(), 20u) << "only request 2";
}

TEST(Firmware, FaultNoiseIsSkippedByAReceiver) {
  FirmwareOptions options;
  options.noise = true;
  Firmware firmware(options);
  for (int i = 0; i < 20; ++i) {
    firmware.Feed(kProbe.data(), kProbe.size());
    const Bytes line = firmware.TakeOutput();
    const auto start = std::find(line.begin(), line.end(), kFrameStart);
    ASSERT_NE(start, line.begin()) << "junk comes first";
    const Reply reply = DecodeReply(line);
    ASSERT_EQ(reply.decode, 0);
    EXPECT_EQ(reply.frame.size(), kProbeReplyLength);
  }
}

TEST(Firmware, TracesEveryDecodedFrameAndEveryReplyAsOneLineOfHex) {
  std::ostringstream trace;
  FirmwareOptions options;
  options.trace = &trace;
  Firmware firmware(options);
  Probe(firmware);
  const Bytes frame = BuildFrame(0x93, 5, FrameShape::Command, true);
  Exchange(firmware, frame);
  Bytes broken = Encode(frame);
  broken[2] ^= 0x01;  // fails the line check: never decoded, not traced
  firmware.Feed(broken.data(), broken.size());

  // Each line: time, direction, bytes.
  std::istringstream lines(trace.str());
  std::vector<std::pair<std::string, std::string>> traced;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string time, direction, bytes;
    fields >> time >> direction >> bytes;
    EXPECT_TRUE(time.ends_with("Z")) << line;
    traced.emplace_back(direction, bytes);
  }
  ASSERT_EQ(traced.size(), 5u) << "probe, reply, frame, reply, and the reply to the broken frame";
  EXPECT_EQ(traced[0], std::make_pair(std::string(">"), std::string("C0A3A535C0")));
  EXPECT_EQ(traced[1].first, "<");
  EXPECT_EQ(traced[1].second.substr(0, 4), "0500");
  EXPECT_EQ(traced[2].first, ">");
  EXPECT_EQ(traced[2].second.size(), 2 * frame.size());
  EXPECT_EQ(traced[2].second.substr(0, 16), "9305000790016000");
  EXPECT_EQ(traced[3].first, "<");
  EXPECT_EQ(traced[3].second.substr(0, 2), "93");
  EXPECT_EQ(traced[4].first, "<") << "the broken frame itself is not traced";
}

}  // namespace
}  // namespace korvex
