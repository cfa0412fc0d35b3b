#include "chips/effective_data_size.h"

#include <gtest/gtest.h>

#include <vector>

#include "chips/chip_set_m16c.h"

namespace korvex {
namespace {

constexpr size_t kImage = 4 * 1024 * 1024;

TEST(EffectiveDataSize, RoundsTheUsedSpaceUpToEightKiB) {
  struct Case {
    uint16_t flashSize;
    int64_t lastDataOffset;  // -1: fully erased
    uint16_t expectedKiB;
  };
  const Case cases[] = {
      {256, 64 * 1024 + 1, 72},  // 65 KiB raised to 72
      {256, -1, 8},              // nothing but the 239 bytes of the empty rule
      {256, 0, 8},
      {256, 8 * 1024, 16},  // a last byte on the boundary needs the next 8 KiB
      {256, 8 * 1024 - 1, 8},
      {256, 64 * 1024, 72},
      {256, 256 * 1024 - 1, 256},
      {60, 59 * 1024, 60},   // never more than the flash
      {256, 300 * 1024, 8},  // data beyond the flash end is not looked at
  };
  for (const Case& k : cases) {
    std::vector<uint8_t> image(kImage, 0xFF);
    if (k.lastDataOffset >= 0) image[k.lastDataOffset] = 0x00;
    TargetParams t;
    t.flashSize = k.flashSize;
    t.blockSize = 4096;
    t.flashStartAddress = 0;
    t.flashEndAddress = uint32_t{k.flashSize} * 1024 - 1;
    EXPECT_EQ(EffectiveKiB(t, image), k.expectedKiB) << k.flashSize << " " << k.lastDataOffset;
  }
}

TEST(EffectiveDataSize, StoresTheSizeAndQuotientAndLogsIt) {
  std::vector<uint8_t> image(kImage, 0xFF);
  image[100 * 1024] = 1;
  TargetParams t;
  t.flashSize = 1024;
  t.blockSize = 4;  // the quotient divides KiB by the block size in bytes
  t.flashStartAddress = 0;
  t.flashEndAddress = 1024 * 1024 - 1;
  InfoLog log;
  EffectiveDataSize(t, image, log);
  EXPECT_EQ(t.effectiveDataSize, 104);
  EXPECT_EQ(t.effectiveBlockQuotient, 26);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"> 有效数据空间 ＝ 104KB.", std::string(45, '-')}));
}

TEST(IdCode, ComesFromTheImageIntoTheOcdIdBytes) {
  std::vector<uint8_t> image(kImage, 0xFF);
  const uint8_t id[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
  std::copy(std::begin(id), std::end(id), image.begin() + kIdCodeOffset);
  image[kIdCodeOffset + 4] = 0xAB;
  TargetParams t;
  ASSERT_TRUE(TakeIdCode(t, image));
  EXPECT_EQ(t.ocdId[0], 0x01);
  EXPECT_EQ(t.ocdId[4], 0xAB);
  EXPECT_EQ(t.ocdId[6], 0x07);
  EXPECT_EQ(t.ocdId[7], 0x08);
  EXPECT_EQ(t.ocdId[8], 0xFF);  // only the first eight
}

}  // namespace
}  // namespace korvex
