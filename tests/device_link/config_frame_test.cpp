#include <gtest/gtest.h>

#include <vector>

#include "device_link/command_set.h"
#include "device_link/frame_checksum.h"
#include "link_fixture.h"
#include "objfile/objfile.h"

namespace korvex {
namespace {

class ConfigFrameTest : public LinkFixture {
 protected:
  std::vector<uint8_t> image = std::vector<uint8_t>(4096, 0xFF);
  CommandImages images{
      {image.data(), image.size()}, {image.data(), image.size()}, {image.data(), image.size()}};
  fakes::FakeRandom random;
  CommandSet commands{link, params, images, random};
  ConfigFrameInputs inputs{"UPD70F3017", "car.hex", "A0", "2019-10-12 14:03:22", 800, 1500};

  void SetUp() override {
    params.familyCode = kFamilyV850;
    params.chipTypeCode = 0x93;
    params.chipIndex = 4;
    params.v850e2Flag = 0;
    params.dataFlashModeCode = 3;
    params.downloadRandomByte = 0x5C;
    params.autoStartFlag = 15;
    params.blockSize = 2048;
    params.effectiveDataSize = 96;
    params.effectiveBlockQuotient = 48;
    params.flashSize = 256;
    random.values = {0x12, 0x34};
  }

  // The frame as sent, and its bytes 8..519 unscrambled.
  struct Sent2 {
    Bytes wire;
    Bytes plain;
  };
  Sent2 SendAndUnscramble(uint16_t argument) {
    line.writes.clear();
    commands.SendConfigFrame(kConfigCommand, argument, inputs);
    Sent2 s{Sent(0), {}};
    s.plain = s.wire;
    const uint8_t scramble = ConfigScrambleByte(argument);
    for (size_t i = 8; i < 520 && i < s.plain.size(); ++i) s.plain[i] ^= scramble;
    return s;
  }
  static std::string Text(const Bytes& b, size_t at, size_t width) {
    return std::string(b.begin() + at, b.begin() + at + width);
  }
};

TEST_F(ConfigFrameTest, CarriesTheTargetParametersTextsTimesAndChecksumsTwice) {
  for (bool extended : {false, true}) {
    SCOPED_TRACE(extended ? "extended" : "normal");
    Connected(extended);
    // What an earlier frame left in the buffer must not reach the programmer.
    link.FrameBuffer().fill(0xAA);
    const auto [wire, plain] = SendAndUnscramble(0x1234);
    ASSERT_EQ(wire.size(), 522u);
    EXPECT_EQ(plain[0], 0x53);
    EXPECT_EQ(Get16(plain, 1), 0x1234);
    EXPECT_EQ(Bytes(plain.begin() + 3, plain.begin() + 8), (Bytes{kFamilyV850, 0x93, 4, 0, 2}));
    EXPECT_EQ(Text(plain, 8, 6), std::string(kConfigTag, 6));
    EXPECT_EQ(Bytes(plain.begin() + 14, plain.begin() + 24),
              (Bytes{0xFF, 0xFF, 0, 0, 3, kFamilyV850, 0x93, 4, 0x5C, 15}));
    EXPECT_EQ(Get16(plain, 24), 2048);
    EXPECT_EQ(plain[26], 0x12);
    EXPECT_EQ(plain[27], 0x34);
    EXPECT_EQ(Get16(plain, 28), 96);
    EXPECT_EQ(Get16(plain, 30), 48);
    EXPECT_EQ(Get16(plain, 32), 256) << "the parameter block starts with the flash size";
    const size_t blockEnd = extended ? 128 : 80;
    EXPECT_EQ(Bytes(plain.begin() + blockEnd, plain.begin() + 132), Bytes(132 - blockEnd, 0));
    const std::span<const uint8_t> all(plain);
    EXPECT_EQ(Get16(plain, 132), GetNecCheckSum(all, 8, 131));
    EXPECT_EQ(Get16(plain, 134), GetBinaryCheckSum(all, 8, 133));
    EXPECT_EQ(Text(plain, 136, 16), std::string("UPD70F3017") + std::string(6, '\0'));
    EXPECT_EQ(Text(plain, 152, 32), std::string("car.hex") + std::string(25, '\0'));
    EXPECT_EQ(Text(plain, 184, 8), std::string("A0") + std::string(6, '\0'));
    EXPECT_EQ(Text(plain, 192, 32), std::string("2019-10-12 14:03:22") + std::string(13, '\0'));
    EXPECT_EQ(Bytes(plain.begin() + 224, plain.begin() + 230), (Bytes{0xFF, 0xFF, 0xA0, 0x00, 0x2C, 0x01}));
    EXPECT_EQ(Bytes(plain.begin() + 230, plain.begin() + 264), Bytes(34, 0xFF));
    EXPECT_EQ(Bytes(plain.begin() + 264, plain.begin() + 520), Bytes(plain.begin() + 8, plain.begin() + 264));
    EXPECT_EQ(Get16(wire, 520), FrameChecksum(wire.data(), 0, 519)) << "over the scrambled bytes";
    random = {};
    random.values = {0x12, 0x34};
  }
}

TEST_F(ConfigFrameTest, TextFieldsAreQuestionMarkWhenEmptyAndCutToTheirWidth) {
  Connected(true);
  inputs.product = "";
  inputs.chipName = "ABCDEFGHIJKLMNOPQRSTU";  // 21 bytes into 16
  const auto [wire, plain] = SendAndUnscramble(0x0101);
  EXPECT_EQ(Text(plain, 152, 32), "?" + std::string(31, '\0'));
  EXPECT_EQ(Text(plain, 136, 16), "ABCDEFGHIJKLMNOP");
}

TEST_F(ConfigFrameTest, AnArgumentThatCancelsItselfScramblesWithTheFallback) {
  Connected(false);
  const uint8_t low = 0x01;
  const uint16_t argument = static_cast<uint16_t>((low | kConfigScrambleMask) << 8 | low);
  commands.SendConfigFrame(kConfigCommand, argument, inputs);
  const Bytes wire = Sent(0);
  EXPECT_EQ(wire[14], 0xFF ^ kConfigScrambleFallback);
  EXPECT_EQ(wire[8], static_cast<uint8_t>(kConfigTag[0] ^ kConfigScrambleFallback));
}

TEST_F(ConfigFrameTest, DrawsItsTwoRandomBytesFromTheGenerator) {
  Connected(true);
  commands.SendConfigFrame(kConfigCommand, 7, inputs);
  EXPECT_EQ(random.ranges, (std::vector<int>{256, 256}));
}

}  // namespace
}  // namespace korvex
