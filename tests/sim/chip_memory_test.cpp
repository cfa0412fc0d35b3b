/*
 * Checks the simulated chip's memory and its checksums with no firmware around them. A chip is
 * built from a key, which fixes the area sizes, and a start state, which is erased or filled from
 * a seed. The tests then look at the bytes through spans and change them by programming or
 * erasing. The checksum test needs no chip and compares short fixed inputs with known results.
 */
#include "sim/chip_memory.h"

#include <gtest/gtest.h>

#include <string>

#include "sim/chip_sums.h"

namespace korvex::sim {
namespace {

TEST(ChipMemory, ProgrammingCanOnlyClearBits) {
  struct Case {
    uint8_t cell, data, after;
  };
  const Case cases[] = {
      {0xFF, 0x5A, 0x5A}, {0x5A, 0xFF, 0x5A}, {0x0F, 0xF0, 0x00}, {0x00, 0xFF, 0x00}, {0xA5, 0xA5, 0xA5}};
  ChipMemory chip(ChipKey{7, 0x90, 1, 4, 0}, FreshChip{});
  for (const Case& c : cases) {
    // The start value is stored straight through the span, because Program could not set a cleared
    // bit again: 0x0F programmed with 0xF0 gives 0x0F & 0xF0 = 0x00.
    const std::span<uint8_t> cell = chip.Range(Area::MainFlash, 0, 1);
    cell[0] = c.cell;
    chip.Program(cell, &c.data);
    EXPECT_EQ(cell[0], c.after) << int(c.cell) << " & " << int(c.data);
  }
  chip.Erase(chip.Bytes(Area::MainFlash));
  EXPECT_TRUE(ChipMemory::IsBlank(chip.Bytes(Area::MainFlash)));
}

TEST(ChipMemory, IsSizedFromItsKeyAndHasE2OnlyOnM16CR32C) {
  const ChipMemory v850(ChipKey{7, 0x90, 1, 256, 32}, FreshChip{});
  EXPECT_EQ(v850.Bytes(Area::MainFlash).size(), 256u * 1024);
  EXPECT_EQ(v850.Bytes(Area::DataFlash).size(), 32u * 1024);
  EXPECT_FALSE(v850.HasE2());
  const ChipMemory r32c(ChipKey{15, 0, 2, 768, 8}, FreshChip{});
  EXPECT_EQ(r32c.Bytes(Area::E2).size(), 8192u);
  EXPECT_FALSE(r32c.IsV850E2());
  EXPECT_TRUE(ChipMemory(ChipKey{7, 0xC0, 0, 64, 0}, FreshChip{}).IsV850E2());
}

TEST(ChipMemory, RangeIsCutAtTheAreaEnd) {
  ChipMemory chip(ChipKey{7, 0x90, 1, 6, 0}, FreshChip{});
  // 6 KiB are 6144 bytes, so a request for 4096 bytes from 4096 keeps 2048, and one that starts at
  // 6144 has nothing left.
  EXPECT_EQ(chip.Range(Area::MainFlash, 4096, 4096).size(), 2048u);
  EXPECT_TRUE(chip.Range(Area::MainFlash, 6144, 4096).empty());
  EXPECT_TRUE(chip.Range(Area::E2, 0, 4096).empty());
}

TEST(ChipMemory, FreshChipIsErasedOrFilledFromItsSeed) {
  const ChipKey key{7, 0x90, 1, 64, 8};
  EXPECT_TRUE(ChipMemory::IsBlank(ChipMemory(key, FreshChip{}).Bytes(Area::MainFlash)));
  FreshChip seeded;
  seeded.fillSeed = 42;
  const ChipMemory a(key, seeded), b(key, seeded);
  EXPECT_FALSE(ChipMemory::IsBlank(a.Bytes(Area::MainFlash)));
  EXPECT_FALSE(ChipMemory::IsBlank(a.Bytes(Area::DataFlash)));
  EXPECT_TRUE(std::equal(a.Bytes(Area::MainFlash).begin(), a.Bytes(Area::MainFlash).end(),
                         b.Bytes(Area::MainFlash).begin()));
  seeded.fillSeed = 43;
  const ChipMemory c(key, seeded);
  EXPECT_FALSE(std::equal(a.Bytes(Area::MainFlash).begin(), a.Bytes(Area::MainFlash).end(),
                          c.Bytes(Area::MainFlash).begin()));
}

// The published check values of the checksums the verify compares.
TEST(ChipSums, CheckValues) {
  const std::string digits = "123456789", abc = "abc";
  auto bytes = [](const std::string& s) {
    return std::span(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  };
  // This is the check value of CRC-32/MPEG-2, high bit first and not inverted at the end; zlib's
  // reflected CRC-32 would give 0xCBF43926.
  EXPECT_EQ(Crc32(bytes(digits)), 0x0376E6E7u);
  EXPECT_EQ(Crc32({}), 0xFFFFFFFFu);
  EXPECT_EQ(Crc16(bytes(digits)), 0x38E0);
  EXPECT_EQ(Crc16(bytes(abc)), 0x6050);
  const std::vector<uint8_t> erased(8192, 0xFF);
  EXPECT_EQ(Crc16(erased), 0xF880);
  EXPECT_EQ(Crc16({}), 0xFFFF);
}

}  // namespace
}  // namespace korvex::sim
