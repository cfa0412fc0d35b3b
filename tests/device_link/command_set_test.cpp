#include "device_link/command_set.h"

#include <gtest/gtest.h>

#include <vector>

#include "device_link/frame_checksum.h"
#include "link_fixture.h"

namespace korvex {
namespace {

// Images whose every 4 KiB piece is recognisable: byte i holds (i / 4096) ^ (i % 251).
class CommandSetTest : public LinkFixture {
 protected:
  std::vector<uint8_t> mainFlash = Pattern(4 << 20);
  std::vector<uint8_t> dataFlash = Pattern(128 << 10);
  CommandImages images{{mainFlash.data(), mainFlash.size()},
                       {dataFlash.data(), dataFlash.size()},
                       {dataFlash.data() + 8192, dataFlash.size() - 8192}};
  fakes::FakeRandom random;
  CommandSet commands{link, params, images, random};

  static std::vector<uint8_t> Pattern(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>((i / 4096) ^ (i % 251));
    return bytes;
  }
  static Bytes Piece(const std::vector<uint8_t>& image, size_t offset) {
    return Bytes(image.begin() + static_cast<std::ptrdiff_t>(offset),
                 image.begin() + static_cast<std::ptrdiff_t>(offset + 4096));
  }
  static Bytes Data(const Bytes& frame, size_t at) {
    return Bytes(frame.begin() + static_cast<std::ptrdiff_t>(at),
                 frame.begin() + static_cast<std::ptrdiff_t>(at + 4096));
  }
};

struct ProgrammingCase {
  const char* what;
  uint8_t family;
  uint32_t flashStart;
  uint16_t counter;
  void (CommandSet::*send)();
  uint8_t command;
  int image;  // 0 main flash, 1 data flash, 2 E2
  size_t offset;
};

const ProgrammingCase kProgrammingCases[] = {
    {"V850 main flash at 0", kFamilyV850, 0, 0, &CommandSet::SendMainFlashBlock, 0x95, 0, 0},
    {"V850 main flash last of 256 KiB", kFamilyV850, 0, 252, &CommandSet::SendMainFlashBlock, 0x95, 0,
     252 * 1024},
    {"M16C/R32C 768 KB from its window", kFamilyM16CR32C, 0xFFF40000, 0, &CommandSet::SendMainFlashBlock,
     0x95, 0, 0x40000},
    {"M16C/R32C 768 KB further on", kFamilyM16CR32C, 0xFFF40000, 8, &CommandSet::SendMainFlashBlock, 0x95, 0,
     0x42000},
    {"data flash page", kFamilyV850, 0, 4, &CommandSet::SendDataFlashPage, 0x99, 1, 4096},
    {"data flash page wraps at 1024 KiB", kFamilyV850, 0, 1024 + 8, &CommandSet::SendDataFlashPage, 0x99, 1,
     8192},
    {"E2 page from the E2 image", kFamilyM16CR32C, 0xFFF40000, 4, &CommandSet::SendE2Page, 0x96, 2, 4096},
};

TEST_F(CommandSetTest, ProgrammingFramesCarryThePieceAtTheBlockCounter) {
  for (bool extended : {false, true}) {
    for (const ProgrammingCase& c : kProgrammingCases) {
      SCOPED_TRACE(std::string(c.what) + (extended ? ", extended" : ", normal"));
      line.writes.clear();
      Connected(extended);
      params.familyCode = c.family;
      params.flashStartAddress = c.flashStart;
      link.blockCounter = c.counter;
      (commands.*c.send)();
      ASSERT_EQ(line.writes.size(), 1u);
      const Bytes frame = Sent(0);
      const size_t h = extended ? 104 : 56;
      ASSERT_EQ(frame.size(), h + 4098);
      EXPECT_EQ(frame[0], c.command);
      EXPECT_EQ(Get16(frame, 1), c.counter);
      EXPECT_EQ(frame[7], 0x10);
      const std::vector<uint8_t>& image = c.image == 0 ? mainFlash : dataFlash;
      EXPECT_EQ(Data(frame, h), Piece(image, c.offset + (c.image == 2 ? 8192 : 0)));
      EXPECT_EQ(Get16(frame, h + 4096), FrameChecksum(frame.data(), 0, static_cast<uint32_t>(h + 4095)));
    }
  }
}

TEST_F(CommandSetTest, DownloadFramesHaveNoParameterBlockAndTheDataFlashFollowsTheMainFlash) {
  Connected(true);
  params.familyCode = kFamilyM16CR32C;
  params.flashStartAddress = 0xFFF40000;
  params.flashSize = 768;
  params.chipTypeCode = 0;
  params.chipIndex = 3;
  commands.SendMainFlashDownloadBlock(0);
  commands.SendDataFlashDownloadPage(4);

  const Bytes main = Sent(0);
  ASSERT_EQ(main.size(), 4106u);
  EXPECT_EQ(main[0], 0x55);
  EXPECT_EQ(Get16(main, 1), 0);
  EXPECT_EQ(main[3], kFamilyM16CR32C);
  EXPECT_EQ(main[5], 3);
  EXPECT_EQ(main[6], 0) << "no frame mode in a download frame";
  EXPECT_EQ(main[7], 0x10);
  // The same bytes the programming frame for block counter 0 takes.
  EXPECT_EQ(Data(main, 8), Piece(mainFlash, 0x40000));
  EXPECT_EQ(Get16(main, 4104), FrameChecksum(main.data(), 0, 4103));

  const Bytes data = Sent(1);
  ASSERT_EQ(data.size(), 4106u);
  EXPECT_EQ(Get16(data, 1), 768 + 4);
  EXPECT_EQ(Data(data, 8), Piece(dataFlash, 4096));
}

TEST_F(CommandSetTest, PiecesPastTheImageEndReadAsErasedFlash) {
  Connected(false);
  std::vector<uint8_t> small(6144, 0x11);
  images.mainFlash = {small.data(), small.size()};
  link.blockCounter = 4;  // 2 KiB inside, 2 KiB beyond
  commands.SendMainFlashBlock();
  link.blockCounter = 64;  // wholly beyond
  commands.SendMainFlashBlock();

  Bytes half(4096, 0xFF);
  std::fill(half.begin(), half.begin() + 2048, 0x11);
  EXPECT_EQ(Data(Sent(0), 56), half);
  EXPECT_EQ(Data(Sent(1), 56), Bytes(4096, 0xFF));
}

TEST_F(CommandSetTest, MainFlashWindowOffsetFollowsTheFamily) {
  params.familyCode = kFamilyV850;
  params.flashStartAddress = 0;
  EXPECT_EQ(MainFlashWindowOffset(params), 0u);
  params.familyCode = kFamilyM16CR32C;
  params.flashStartAddress = 0xFFF40000;
  EXPECT_EQ(MainFlashWindowOffset(params), 0x40000u);
  params.flashStartAddress = 0xFFF00000;
  EXPECT_EQ(MainFlashWindowOffset(params), 0u);
}

}  // namespace
}  // namespace korvex
