// The firmware's chip operations, fed with the frames the host's own command set builds.
#include <gtest/gtest.h>

#include <algorithm>

#include "device_link/command_set.h"
#include "host_bench.h"

namespace korvex {
namespace {

using simtest::FillPattern;
using simtest::HostBench;

// Result codes the commands are expected to return; 0 means success. An operation the chip's
// family does not have is told apart from a place outside the chip.
constexpr int kNotBlank = 21, kVerifyFailed = 49, kProtected = 16, kInvalid = 5, kUnsupported = 4;

FirmwareOptions RandomChip(uint64_t seed) {
  FirmwareOptions options;
  // A seed makes the chip start with filled instead of erased flash, so that a skipped erase or a
  // blank check that does nothing is noticed.
  options.freshChip.fillSeed = seed;
  return options;
}

std::span<const uint8_t> MainRange(const HostBench& host) {
  // A view into the bench's own image, valid only while the bench lives. The offset matters for
  // M16C/R32C, where a 768 KiB chip takes its data from 0x40000 on.
  return {host.mainImage.data() + host.WindowOffset(), host.params.flashSize * 1024u};
}

TEST(FirmwareFlash, AutomaticRunOnAChipThatIsNotBlank) {
  HostBench host(RandomChip(7));
  host.V850(256, 32);
  FillPattern(host.mainImage, 1);
  // Puts the sums of the image into the parameters, so it has to follow the filling of the image
  // and come before the verify that sends them.
  host.TakeSums();
  EXPECT_EQ(host.Command(kCmdDevice, kArgBlankCheck), kNotBlank);
  EXPECT_EQ(host.Command(kCmdDevice, kArgErase), 0);
  EXPECT_EQ(host.Command(kCmdDevice, kArgBlankCheck), 0);
  EXPECT_EQ(host.ProgramAll(&HostBench::ProgramMain, 256), 0);
  EXPECT_EQ(host.Command(kCmdDevice, kArgVerify), 0);
  std::vector<uint8_t> read;
  EXPECT_EQ(host.ReadAll(kCmdReadMain, 256, read), 0);
  EXPECT_TRUE(std::ranges::equal(read, MainRange(host)));
}

TEST(FirmwareFlash, ProgrammingAChipThatWasNotErasedFailsTheVerify) {
  // Programming only clears bits, so the old contents remain mixed into the new. Normal frame mode
  // carries no CRCs, and there the additive and special sums have to notice it alone.
  for (bool extended : {true, false}) {
    HostBench host(RandomChip(3), extended);
    FillPattern(host.mainImage, 2);
    host.TakeSums();
    EXPECT_EQ(host.ProgramAll(&HostBench::ProgramMain, 256), 0);
    EXPECT_EQ(host.Command(kCmdDevice, kArgVerify), kVerifyFailed) << extended;
  }
}

// Each sum the frame carries is compared: a wrong one alone fails the verify; the CRCs only
// travel, and so only count, in extended frame mode.
TEST(FirmwareFlash, VerifyComparesEverySumTheFrameCarries) {
  struct Case {
    const char* what;
    bool r32c;
    bool extended;
    void (*spoil)(TargetParams&);
    int result;
  };
  // For M16C/R32C the low half of combinedCrcWord is the chip's CRC-16 and the high half that of
  // the data flash, so adding 0x10000 spoils only the latter. On V850 the word belongs to the data
  // flash and does not count in a main flash verify.
  const Case cases[] = {
      {"all sums right", false, true, [](TargetParams&) {}, 0},
      {"additive sum", false, true, [](TargetParams& p) { ++p.chipAdditiveSum; }, kVerifyFailed},
      {"special sum", false, true, [](TargetParams& p) { ++p.chipSpecialSum; }, kVerifyFailed},
      {"CRC-32", false, true, [](TargetParams& p) { ++p.chipCrc32; }, kVerifyFailed},
      {"CRC-32 in normal frame mode", false, false, [](TargetParams& p) { ++p.chipCrc32; }, 0},
      {"data flash CRC is not the main flash's", false, true, [](TargetParams& p) { ++p.combinedCrcWord; },
       0},
      {"M16C/R32C chip CRC-16", true, true, [](TargetParams& p) { ++p.combinedCrcWord; }, kVerifyFailed},
      {"M16C/R32C data flash CRC-16", true, true, [](TargetParams& p) { p.combinedCrcWord += 0x10000; }, 0},
      {"M16C/R32C CRC-32 is not used", true, true, [](TargetParams& p) { ++p.chipCrc32; }, 0},
  };
  for (const Case& c : cases) {
    HostBench host({}, c.extended);
    c.r32c ? host.R32C(64) : host.V850(64, 32);
    // The chip has to be chosen first, because both the window offset and the length of the fill
    // depend on it.
    FillPattern(std::span(host.mainImage).subspan(host.WindowOffset(), host.params.flashSize * 1024u), 5);
    host.TakeSums();
    ASSERT_EQ(host.ProgramAll(&HostBench::ProgramMain, host.params.flashSize), 0);
    // The chip already holds the right data at this point; only the expected value in the next
    // frame becomes wrong.
    c.spoil(host.params);
    EXPECT_EQ(host.Command(kCmdDevice, kArgVerify), c.result) << c.what;
  }
}

TEST(FirmwareFlash, M16CR32CChipTakesTheWindowOfTheImage) {
  HostBench host;
  host.R32C(768);
  ASSERT_EQ(host.WindowOffset(), 0x40000u);
  FillPattern(std::span(host.mainImage).subspan(0x40000, 768 * 1024), 9);
  EXPECT_EQ(host.ProgramAll(&HostBench::ProgramMain, 768), 0);
  std::vector<uint8_t> read;
  EXPECT_EQ(host.ReadAll(kCmdReadMain, 768, read), 0);
  EXPECT_TRUE(std::ranges::equal(read, MainRange(host)));
  // The last piece starts at 764 KiB, so 768 is the first address past the chip.
  EXPECT_EQ(host.Command(kCmdReadMain, 768), kInvalid);
}

// Block mode: erase, blank check and verify work on the block range only.
TEST(FirmwareFlash, BlockModeWorksOnTheBlockRange) {
  HostBench host;
  host.V850(256, 32);
  // 0x10 selects the block range, 0x01 the whole chip. Blocks are 4 KiB, so blocks 2 and 3 are
  // bytes 8192 to 16383, which ProgramMain reaches as 8 and 12 KiB.
  host.params.operationFlags = 0x10;
  host.params.startBlock = 2;
  host.params.endBlock = 3;
  FillPattern(host.mainImage, 4);
  EXPECT_EQ(host.ProgramMain(0), 0);  // block 0, outside the range
  EXPECT_EQ(host.Command(kCmdDevice, kArgBlankCheck), 0);
  EXPECT_EQ(host.ProgramMain(8), 0);
  EXPECT_EQ(host.ProgramMain(12), 0);
  EXPECT_EQ(host.Command(kCmdDevice, kArgBlankCheck), kNotBlank);

  // In block mode the verify goes by this sum, taken over the 8192 bytes of the two blocks and not
  // over the whole image.
  host.params.blockRangeChecksum = sim::AdditiveSum(std::span(host.mainImage).subspan(8192, 8192));
  EXPECT_EQ(host.Command(kCmdDevice, kArgVerify), 0);
  ++host.params.blockRangeChecksum;
  EXPECT_EQ(host.Command(kCmdDevice, kArgVerify), kVerifyFailed);

  EXPECT_EQ(host.Command(kCmdDevice, kArgErase), 0);
  EXPECT_EQ(host.Command(kCmdDevice, kArgBlankCheck), 0);
  host.params.operationFlags = 0x01;
  EXPECT_EQ(host.Command(kCmdDevice, kArgBlankCheck), kNotBlank) << "block 0 was left alone";

  host.params.operationFlags = 0x10;
  host.params.startBlock = 64;  // past the 64 blocks of the chip
  host.params.endBlock = 64;
  EXPECT_EQ(host.Command(kCmdDevice, kArgBlankCheck), kInvalid);
}

TEST(FirmwareFlash, WholeChipEraseAlsoErasesTheDataFlashBlockModeOnlyWhenAsked) {
  struct Case {
    uint8_t flags;
    bool dataFlashErased;
  };
  // 0x11 asks for both at once, and the whole chip bit then decides about the data flash.
  for (const Case c : {Case{0x01, true}, Case{0x10, false}, Case{0x11, true}}) {
    HostBench host;
    FillPattern(host.dataFlashImage, 6);
    // A fresh chip is blank already, so without this page the blank check would pass even if the
    // erase left the data flash alone.
    ASSERT_EQ(host.ProgramDataFlash(0), 0);
    host.params.operationFlags = c.flags;
    EXPECT_EQ(host.Command(kCmdDevice, kArgErase), 0);
    EXPECT_EQ(host.Command(kCmdDevice, kArgDataFlashBlankCheck), c.dataFlashErased ? 0 : kNotBlank)
        << int(c.flags);
  }
}

TEST(FirmwareFlash, DataFlashRoundTrip) {
  HostBench host(RandomChip(11));
  host.V850(512, 32);
  FillPattern(std::span(host.dataFlashImage).first(32 * 1024), 12);
  host.TakeSums();
  EXPECT_EQ(host.Command(kCmdDevice, kArgDataFlashBlankCheck), kNotBlank);
  EXPECT_EQ(host.Command(kCmdDevice, kArgDataFlashErase), 0);
  EXPECT_EQ(host.Command(kCmdDevice, kArgDataFlashBlankCheck), 0);
  EXPECT_EQ(host.ProgramAll(&HostBench::ProgramDataFlash, 32), 0);
  EXPECT_EQ(host.Command(kCmdDevice, kArgDataFlashVerify), 0);
  std::vector<uint8_t> read;
  EXPECT_EQ(host.ReadAll(kCmdReadDataFlash, 32, read), 0);
  EXPECT_TRUE(std::ranges::equal(read, std::span(host.dataFlashImage).first(32 * 1024)));
  // The chip is unchanged; one wrong expected sum is enough to fail the verify.
  ++host.params.dataFlashSpecialSum;
  EXPECT_EQ(host.Command(kCmdDevice, kArgDataFlashVerify), kVerifyFailed);
}

TEST(FirmwareFlash, E2RoundTripOnM16CR32CInTwoFrames) {
  HostBench host(RandomChip(13));
  host.R32C(256);
  // The host keeps the E2 data in the second 8 KiB of its data flash image, so the comparison
  // below starts at 8192 as well.
  FillPattern(std::span(host.dataFlashImage).subspan(8192, 8192), 14);
  EXPECT_EQ(host.Command(kCmdDevice, kArgE2Erase), 0);
  EXPECT_EQ(host.ProgramE2(0), 0);
  EXPECT_EQ(host.ProgramE2(4), 0);
  std::vector<uint8_t> read;
  EXPECT_EQ(host.ReadAll(kCmdReadE2, 8, read), 0);
  EXPECT_TRUE(std::ranges::equal(read, std::span(host.dataFlashImage).subspan(8192, 8192)));
  EXPECT_EQ(host.Command(kCmdReadE2, 8), kInvalid);

  // The bench now names a V850, which has no E2 at all; the answer is therefore unsupported
  // instead of invalid.
  host.V850(256, 32);
  EXPECT_EQ(host.Command(kCmdReadE2, 0), kUnsupported);
  EXPECT_EQ(host.Command(kCmdDevice, kArgE2Erase), kUnsupported);
}

TEST(FirmwareFlash, ChecksumCommandAnswersTheChipsSums) {
  HostBench host;
  FillPattern(host.mainImage, 15);
  FillPattern(std::span(host.dataFlashImage).first(32 * 1024), 16);
  ASSERT_EQ(host.ProgramAll(&HostBench::ProgramMain, 256), 0);
  ASSERT_EQ(host.ProgramAll(&HostBench::ProgramDataFlash, 32), 0);
  host.TakeSums();
  auto get16 = [&](size_t at) {
    // Replies carry the low byte first, and the shift binds tighter than the OR, so bytes 34 12
    // become 0x1234.
    return static_cast<uint16_t>(host.ReplyData(8)[at] | host.ReplyData(8)[at + 1] << 8);
  };
  auto get32 = [&](size_t at) { return get16(at) | uint32_t{get16(at + 2)} << 16; };

  ASSERT_EQ(host.Command(kCmdDevice, kArgChecksum), 0);
  // The layout depends on the chip: V850 answers two 16-bit sums, special then additive, while the
  // V850E2 below answers the CRC-32 in bytes 0 to 3 and the combined CRC word in bytes 4 to 7.
  EXPECT_EQ(get16(2), host.params.chipAdditiveSum) << "the 16-bit value the host logs";
  EXPECT_EQ(get16(0), host.params.chipSpecialSum);

  host.V850(256, 32, 0xC0);  // another chip: fresh and erased
  ASSERT_EQ(host.ProgramAll(&HostBench::ProgramMain, 256), 0);
  ASSERT_EQ(host.ProgramAll(&HostBench::ProgramDataFlash, 32), 0);
  ASSERT_EQ(host.Command(kCmdDevice, kArgChecksum), 0);
  EXPECT_EQ(get32(0), host.params.chipCrc32);
  EXPECT_EQ(get32(4), host.params.combinedCrcWord);
}

TEST(FirmwareFlash, FrameNamingAnotherChipPutsAFreshOneIn) {
  HostBench host;
  FillPattern(host.mainImage, 17);
  ASSERT_EQ(host.ProgramMain(0), 0);
  EXPECT_EQ(host.Command(kCmdDevice, kArgBlankCheck), kNotBlank);
  const uint32_t changes = host.firmware.ChipChanges();
  // The index is part of the chip's key, so the next frame describes a different chip. The blank
  // check then passes without any erase, which shows that nothing of the old contents was carried
  // over.
  host.params.chipIndex = 5;
  EXPECT_EQ(host.Command(kCmdDevice, kArgBlankCheck), 0);
  EXPECT_GT(host.firmware.ChipChanges(), changes);
  EXPECT_EQ(host.firmware.Chip()->Key().chipIndex, 5);
}

TEST(FirmwareFlash, RefusesChipsLargerThanTheHostsImagesAndPiecesOutsideTheChip) {
  HostBench host;
  host.V850(4100, 32);
  EXPECT_EQ(host.Command(kCmdDevice, kArgBlankCheck), kInvalid);
  host.V850(2048, 129);
  EXPECT_EQ(host.Command(kCmdDevice, kArgBlankCheck), kInvalid);
  // Both refused frames must leave the bench without a chip, so the sizes have to be checked
  // before one is put in.
  EXPECT_EQ(host.firmware.Chip(), nullptr);
  host.V850(2048, 128);
  // A piece of 4 KiB from 2044 ends exactly at 2048 KiB, the chip's size.
  EXPECT_EQ(host.ProgramMain(2044), 0);
  EXPECT_EQ(host.ProgramMain(2048), kInvalid);
  EXPECT_EQ(host.ProgramDataFlash(128), kInvalid);
  // 1148 wraps to 1148 - 1024 = 124, the last page of the 128 KiB. The 128 above is below the wrap
  // and stays outside.
  EXPECT_EQ(host.ProgramDataFlash(1024 + 124), 0) << "data flash pages wrap at 1024 KiB";
}

// Protection bits sit where each kind of chip's protection byte puts them.
TEST(FirmwareFlash, SecurityWriteProtectsTheChip) {
  struct Case {
    const char* what;
    uint8_t chipType;
    uint8_t protection;
    int read, program, erase, blockErase;
  };
  // A cleared bit prohibits. On V850 0xF7 clears bit 3 for reading, 0xFB bit 2 for programming,
  // 0xFD bit 1 for block erase and 0xFE bit 0 for all writing and erasing. V850E2 uses bit 5 for
  // reading and bit 6 for programming.
  const Case cases[] = {
      {"nothing prohibited", 0x90, 0xFF, 0, 0, 0, 0},
      {"V850 read", 0x90, 0xF7, kProtected, 0, 0, 0},
      {"V850 re-programming", 0x90, 0xFB, 0, kProtected, 0, 0},
      {"V850 block erase", 0x90, 0xFD, 0, 0, 0, kProtected},
      {"V850 no longer erasable or writable", 0x90, 0xFE, 0, kProtected, kProtected, kProtected},
      {"V850E2 read", 0xC0, 0xDF, kProtected, 0, 0, 0},
      {"V850E2 re-programming", 0xC2, 0xBF, 0, kProtected, 0, 0},
      {"V850E2 ignores the V850 read bit", 0xC4, 0xF7, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HostBench host;
    host.V850(256, 32, c.chipType);
    host.params.protectionByte = c.protection;
    ASSERT_EQ(host.Command(kCmdDevice, kArgWriteOption), 0);
    host.params.protectionByte = 0xFF;  // a later frame cannot lift it again
    EXPECT_EQ(host.Command(kCmdReadMain, 0), c.read);
    EXPECT_EQ(host.Command(kCmdReadDataFlash, 0), c.read);
    EXPECT_EQ(host.ProgramMain(0), c.program);
    EXPECT_EQ(host.Command(kCmdDevice, kArgErase), c.erase);
    host.params.operationFlags = 0x10;
    // In the 0xFD case the chip erase above has just succeeded and block erase is still refused,
    // so erasing does not lift the protection.
    EXPECT_EQ(host.Command(kCmdDevice, kArgErase), c.blockErase);
    EXPECT_EQ(host.Command(kCmdDevice, kArgChecksum), 0) << "sums stay readable";
  }
}

TEST(FirmwareFlash, VerifyWritesTheSecurityFlagsWhenAsked) {
  HostBench host;
  // Nothing is programmed in this test: the sums of the bench's untouched image already match the
  // erased chip.
  host.TakeSums();
  host.params.protectionByte = 0xF7;
  host.params.operationFlags = 0x01;
  ASSERT_EQ(host.Command(kCmdDevice, kArgVerify), 0);
  EXPECT_EQ(host.Command(kCmdReadMain, 0), 0);
  // The added bits 0xC0 ask the verify to write the protection byte. With 0x01 alone it stayed
  // unwritten, and reading still worked.
  host.params.operationFlags = 0xC1;
  ++host.params.chipAdditiveSum;
  ASSERT_EQ(host.Command(kCmdDevice, kArgVerify), kVerifyFailed);
  EXPECT_EQ(host.Command(kCmdReadMain, 0), 0) << "not after a failed verify";
  --host.params.chipAdditiveSum;
  ASSERT_EQ(host.Command(kCmdDevice, kArgVerify), 0);
  EXPECT_EQ(host.Command(kCmdReadMain, 0), kProtected);
}

}  // namespace
}  // namespace korvex
