// The derivation of single chips where the series rules, the special-chip table and the data
// flash table meet, and what confirming a derived chip stores.
#include <gtest/gtest.h>

#include <string_view>

#include "chips/catalogue.h"
#include "chips/selection_record.h"

namespace korvex {
namespace {

SelectionRecord Derived(std::string_view name, SelectionRecord record = {}) {
  const std::vector<ChipLocation> at = FindChip(name);
  EXPECT_FALSE(at.empty()) << name;
  if (at.empty()) return record;
  Derive(record, at[0].series, name);
  return record;
}

TEST(Derive, GeometryAndDataFlashOfChipsWhereRulesMeet) {
  struct Row {
    std::string_view name;
    uint8_t typeCode;
    uint16_t flashKb, blockSize, blockCount, dataFlashKb;
    uint32_t defaultStart, defaultEnd;
    uint8_t v850e2, mode, doubling, special;
  };
  constexpr Row kRows[] = {
      // The name overrides the digits: 512 and 768 KiB by the digits alone.
      {"uPD70F3913x", 0x9E, 480, 4096, 120, 0, 0x400000, 0x407FFF, 0, 0, 1, 0},
      {"uPD70F3924x", 0x9E, 480, 4096, 120, 0, 0x400000, 0x407FFF, 0, 0, 1, 0},
      // The same digits in a series and among the special chips.
      {"uPD70F3624x", 0x98, 256, 2048, 128, 32, 0x400000, 0x407FFF, 0, 0, 1, 0},
      {"uPD70F3624", 0x97, 256, 2048, 128, 32, 0x400000, 0x407FFF, 0, 0, 1, 0},
      {"uPD70F3634x", 0x98, 768, 4096, 192, 32, 0x400000, 0x407FFF, 0, 0, 1, 0},
      {"uPD70F3634", 0x97, 768, 4096, 192, 32, 0x400000, 0x407FFF, 0, 0, 1, 0},
      {"uPD70F3626", 0x97, 256, 4096, 64, 32, 0x400000, 0x407FFF, 0, 0, 1, 0},
      {"uPD70F3000", 0x95, 64, 4096, 16, 0, 0x400000, 0x407FFF, 0, 0, 1, 0},
      {"uPD70F3485", 0x99, 480, 4096, 120, 32, 0x400000, 0x407FFF, 0, 0, 1, 1},
      // The V850E2 block and data flash thresholds.
      {"uPD70F3553x", 0xC0, 1024, 2048, 512, 32, 0x2000000, 0x2007FFF, 1, 0, 1, 0},
      {"uPD70F3554x", 0xC0, 1536, 4096, 384, 64, 0x2000000, 0x200FFFF, 1, 0, 1, 0},
      {"uPD70F3570x", 0xC2, 256, 32768, 8, 32, 0xFE000000, 0xFE007FFF, 1, 3, 0, 0},
      {"uPD70F4177GC", 0xC4, 256, 32768, 8, 32, 0xFE000000, 0xFE007FFF, 1, 3, 0, 0},
      {"uPD70F3711x", 0x91, 376, 4096, 94, 0, 0x400000, 0x407FFF, 0, 0, 1, 0},
      // Neighbours of the 32 KiB codes without data flash.
      {"uPD70F3474x", 0x9E, 1024, 4096, 256, 0, 0x400000, 0x407FFF, 0, 0, 1, 0},
      {"uPD70F3333(A)", 0x95, 256, 4096, 64, 0, 0x400000, 0x407FFF, 0, 0, 1, 0},
      {"uPD70F3402x", 0x9A, 128, 2048, 64, 32, 0x400000, 0x407FFF, 0, 0, 1, 0},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    // Start from a record another chip left behind: nothing of it may show through.
    const SelectionRecord r = Derived(row.name, Derived("uPD70F3485", Derived("uPD70F3570x")));
    EXPECT_EQ(r.familyCode, kFamilyV850);
    EXPECT_EQ(r.chipTypeCode, row.typeCode);
    EXPECT_EQ(r.flashSize, row.flashKb);
    EXPECT_EQ(r.blockSize, row.blockSize);
    EXPECT_EQ(r.blockCount, row.blockCount);
    EXPECT_EQ(r.dataFlashSize, row.dataFlashKb);
    EXPECT_EQ(r.defaultDataFlashStart, row.defaultStart);
    EXPECT_EQ(r.defaultDataFlashEnd, row.defaultEnd);
    EXPECT_EQ(r.v850e2Flag, row.v850e2);
    EXPECT_EQ(r.dataFlashModeCode, row.mode);
    EXPECT_EQ(r.dataFlashDoublingFlag, row.doubling);
    EXPECT_EQ(r.specialChipFlag, row.special);
    EXPECT_EQ(r.e2Size, 0);
  }
}

TEST(Derive, M16CR32CChipsHaveE2UnlessTheirEighthCharacterIsALetter) {
  for (std::string_view name : {"R5F64514xFD", "R5F64535xFD", "R5F64561xFD", "R5F64573xFD"})
    EXPECT_EQ(Derived(name).e2Size, 8192) << name;
  for (std::string_view name : {"R5F6451MxFD", "R5F6453NxFD", "R5F6456FxFD", "R5F6456GxFD", "R5F6457HxFD"})
    EXPECT_EQ(Derived(name).e2Size, 0) << name;
}

TEST(Derive, M16CR32CKeepsTheV850DataFlashValuesOfTheChipBefore) {
  const SelectionRecord r = Derived("R5F64514xFD", Derived("uPD70F3570x"));
  EXPECT_EQ(r.familyCode, kFamilyM16CR32C);
  EXPECT_EQ(r.chipTypeCode, 0x00);
  EXPECT_EQ(r.flashSize, 768);
  EXPECT_EQ(r.blockSize, 32768);
  EXPECT_EQ(r.blockCount, 24);
  EXPECT_EQ(r.dataFlashSize, 8);
  EXPECT_EQ(r.defaultDataFlashStart, 0xFE000000u);
  EXPECT_EQ(r.defaultDataFlashEnd, 0xFE007FFFu);
  EXPECT_EQ(r.v850e2Flag, 1);
  EXPECT_EQ(r.dataFlashModeCode, 3);
  EXPECT_EQ(r.dataFlashDoublingFlag, 0);
}

TEST(Derive, NamesOutsideTheRulesChangeNoGeometry) {
  const SelectionRecord before = Derived("uPD70F3746x");
  SelectionRecord r = before;
  Derive(r, 4, "uPD70F3999");  // series 4 knows only c9 = 1 and 2
  EXPECT_EQ(r.flashSize, before.flashSize);
  EXPECT_EQ(r.blockSize, before.blockSize);
  r = before;
  Derive(r, kSpecialSeries, "uPD70F3625");
  EXPECT_EQ(r.flashSize, before.flashSize);
  r = before;
  Derive(r, 19, "uPD70F4177");  // a short name still compares its first 10 characters
  EXPECT_EQ(r.flashSize, 256);
  for (int outside : {-1, kSeriesCount}) {
    r = before;
    Derive(r, outside, "uPD70F3746x");
    EXPECT_EQ(r.flashSize, before.flashSize);
    EXPECT_EQ(r.chipTypeCode, before.chipTypeCode);
  }
}

TEST(StoreSelection, V850DataFlashExtentDoublesUnlessTheCodeSaysNot) {
  struct Row {
    std::string_view name;
    uint16_t extent;
    uint32_t start, end;
  };
  constexpr Row kRows[] = {
      {"uPD70F3554x", 128, 0x2000000, 0x200FFFF},
      {"uPD70F3553x", 64, 0x2000000, 0x2007FFF},
      {"uPD70F3570x", 32, 0xFE000000, 0xFE007FFF},
      {"uPD70F3746x", 0, 0x400000, 0x407FFF},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    TargetParams p;
    p.e2Size = 8192;
    StoreSelection(Derived(row.name), p);
    EXPECT_EQ(p.dataFlashExtent, row.extent);
    EXPECT_EQ(p.dataFlashWord, row.extent);
    EXPECT_EQ(p.dataFlashStartAddress, row.start);
    EXPECT_EQ(p.dataFlashEndAddress, row.end);
    EXPECT_EQ(p.e2Size, 0);
    EXPECT_EQ(p.familyCode, kFamilyV850);
  }
}

TEST(StoreSelection, CopiesTheChipAndTheFlagsHeldBackUntilOk) {
  SelectionRecord r = Derived("uPD70F3485");
  r.chipIndex = 7;
  TargetParams p;
  StoreSelection(r, p);
  EXPECT_EQ(p.chipTypeCode, 0x99);
  EXPECT_EQ(p.chipIndex, 7);
  EXPECT_EQ(p.flashSize, 480);
  EXPECT_EQ(p.blockSize, 4096);
  EXPECT_EQ(p.blockCount, 120);
  EXPECT_EQ(p.dataFlashSize, 32);
  EXPECT_EQ(p.specialChipFlag, 1);
  EXPECT_EQ(p.dataFlashDoublingFlag, 1);

  r = Derived("uPD70F4180GC");
  StoreSelection(r, p);
  EXPECT_EQ(p.specialChipFlag, 0);
  EXPECT_EQ(p.v850e2Flag, 1);
  EXPECT_EQ(p.dataFlashModeCode, 3);
  EXPECT_EQ(p.dataFlashDoublingFlag, 0);
}

TEST(StoreSelection, M16CR32CGetsTheFixedDataFlashWindow) {
  TargetParams p;
  p.dataFlashWord = 77;
  StoreSelection(Derived("R5F64514xFD", Derived("uPD70F3554x")), p);
  EXPECT_EQ(p.familyCode, kFamilyM16CR32C);
  EXPECT_EQ(p.dataFlashSize, 8);
  EXPECT_EQ(p.dataFlashExtent, 8);
  EXPECT_EQ(p.dataFlashStartAddress, 0x60000u);
  EXPECT_EQ(p.dataFlashEndAddress, 0x61FFFu);
  EXPECT_EQ(p.e2Size, 8192);
  EXPECT_EQ(p.dataFlashWord, 77);  // set by the chip configuration, not here
}

}  // namespace
}  // namespace korvex
