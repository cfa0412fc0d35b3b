#include "sim/sim_arguments.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace korvex {
namespace {

std::string Parse(std::vector<const char*> argv, SimArguments& out) {
  argv.insert(argv.begin(), "korvex715car-sim");
  return ParseSimArguments(static_cast<int>(argv.size()), argv.data(), out);
}

TEST(SimArguments, ReadsEveryOption) {
  SimArguments a;
  ASSERT_EQ(Parse({"--link", "/tmp/p", "--device-name=Korvex715CAR", "--version-char", "2", "--trace",
                   "t.txt", "--silent-after", "3", "--corrupt-reply", "0x2", "--hangup-after", "$A",
                   "--noise", "--line-rate", "--error-code", "0x95:8=28", "--error-code=147:*=0x1D"},
                  a),
            "");
  EXPECT_EQ(a.link, "/tmp/p");
  EXPECT_EQ(a.tracePath, "t.txt");
  EXPECT_EQ(a.firmware.deviceName, "Korvex715CAR");
  EXPECT_EQ(a.firmware.versionChar, '2');
  EXPECT_EQ(a.firmware.silentAfter, 3u);
  EXPECT_EQ(a.firmware.corruptReply, 2u);
  EXPECT_EQ(a.firmware.hangupAfter, 10u);
  EXPECT_TRUE(a.firmware.noise);
  EXPECT_TRUE(a.lineRate);
  ASSERT_EQ(a.firmware.errorCodes.size(), 2u);
  EXPECT_EQ(a.firmware.errorCodes[0].command, 0x95);
  EXPECT_EQ(a.firmware.errorCodes[0].argument, 8);
  EXPECT_EQ(a.firmware.errorCodes[0].code, 28);
  EXPECT_EQ(a.firmware.errorCodes[1].command, 0x93);
  EXPECT_FALSE(a.firmware.errorCodes[1].argument);
  EXPECT_EQ(a.firmware.errorCodes[1].code, 29);
}

TEST(SimArguments, ReadsTheReplyFaults) {
  SimArguments a;
  ASSERT_EQ(Parse({"--duplicate-reply", "7", "--delay-reply=3:12000", "--short-reply", "0x2:20"}, a), "");
  EXPECT_EQ(a.firmware.duplicateReply, 7u);
  ASSERT_TRUE(a.firmware.delayReply);
  EXPECT_EQ(a.firmware.delayReply->request, 3u);
  EXPECT_EQ(a.firmware.delayReply->ms, 12000u);
  ASSERT_TRUE(a.firmware.shortReply);
  EXPECT_EQ(a.firmware.shortReply->request, 2u);
  EXPECT_EQ(a.firmware.shortReply->bytes, 20u);
}

TEST(SimArguments, ReadsTheChipOptions) {
  SimArguments a;
  ASSERT_EQ(
      Parse({"--fill-random", "0x10", "--state", "chip.state", "--dump", "out", "--chip-name", "D70F3634",
             "--security=0xF7", "--ocd-id", "00112233445566778899aAbB", "--option-bytes", "01020304"},
            a),
      "");
  EXPECT_EQ(a.firmware.freshChip.fillSeed, 16u);
  EXPECT_EQ(a.statePath, "chip.state");
  EXPECT_EQ(a.firmware.dumpDirectory, "out");
  EXPECT_EQ(a.firmware.freshChip.name, "D70F3634");
  EXPECT_EQ(a.firmware.freshChip.security, 0xF7);
  EXPECT_EQ(a.firmware.freshChip.ocdId[1], 0x11);
  EXPECT_EQ(a.firmware.freshChip.ocdId[11], 0xBB);
  EXPECT_EQ(a.firmware.freshChip.optionBytes, (std::array<uint8_t, 4>{1, 2, 3, 4}));

  SimArguments erased;
  ASSERT_EQ(Parse({"--erased"}, erased), "");
  EXPECT_FALSE(erased.firmware.freshChip.fillSeed);
}

TEST(SimArguments, DefaultsNameTheDeviceInExtendedMode) {
  SimArguments a;
  ASSERT_EQ(Parse({}, a), "");
  EXPECT_EQ(a.firmware.deviceName, "Korvex715Car");
  EXPECT_EQ(a.firmware.versionChar, '3');
  EXPECT_FALSE(a.firmware.silentAfter || a.firmware.corruptReply || a.firmware.hangupAfter);
  EXPECT_FALSE(a.help);
}

TEST(SimArguments, RejectsBadInput) {
  const std::vector<std::vector<const char*>> cases = {
      {"--bogus"},
      {"--link"},
      {"--version-char", "33"},
      {"--device-name", ""},
      {"--device-name", "0123456789012345678901234567890123456789012345678901234567890123"},  // 64 bytes
      {"--silent-after", "-1"},
      {"--silent-after", "12x"},
      {"--silent-after", "99999999999"},
      {"--corrupt-reply", "0"},
      {"--error-code", "0x95=28"},
      {"--error-code", "0x95:8"},
      {"--error-code", "0x195:8=28"},
      {"--error-code", "0x95:0x10000=28"},
      {"--error-code", "0x95:8=256"},
      {"--noise=yes"},
      {"--duplicate-reply", "0"},
      {"--delay-reply", "3"},
      {"--delay-reply", "0:100"},
      {"--delay-reply", "3:x"},
      {"--short-reply", "2:"},
      {"--erased", "--fill-random", "1"},
      {"--fill-random", "x"},
      {"--state"},
      {"--dump", ""},
      {"--chip-name", "D70F 3634"},
      {"--chip-name", "D70F36340123456789"},  // 18 characters
      {"--security", "0x100"},
      {"--ocd-id", "0011223344556677889900"},
      {"--ocd-id", "00112233445566778899001G"},
      {"--option-bytes", "+1020304"},
  };
  for (const auto& argv : cases) {
    SimArguments a;
    EXPECT_NE(Parse(argv, a), "") << argv[0] << (argv.size() > 1 ? argv[1] : "");
  }
}

}  // namespace
}  // namespace korvex
