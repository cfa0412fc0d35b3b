#include <gtest/gtest.h>

#include <vector>

#include "chips/chip_listing.h"

namespace korvex {
namespace {

ChipFacts Facts(std::string_view name) { return FactsOf(FindChip(name).at(0)); }

TEST(ChipListing, OneAlignedLinePerChip) {
  EXPECT_EQ(ChipLine(Facts("uPD70F3554x")),
            "17 V850E2/Fx4      6 uPD70F3554x      family  7 type 0xC0 flash 1536 KB block  4096 x  384 "
            "data flash 64 KB 0x02000000..0x0200FFFF E2    0");
  EXPECT_EQ(ChipLine(Facts("R5F64514xFD")),
            "21 M16C/R32Cxx     0 R5F64514xFD      family 15 type 0x00 flash  768 KB block 32768 x   24 "
            "data flash  8 KB 0x00060000..0x00061FFF E2 8192");
  // Two columns per CJK character keep the chip columns aligned.
  EXPECT_TRUE(ChipLine(Facts("uPD70F3000")).starts_with("20 其他特殊型号    2 uPD70F3000       family"));
}

TEST(ChipListing, FactsDoNotDependOnTheChipListedBefore) {
  // A chip of type 0x95 without data flash listed after one with 32 KiB.
  const ChipFacts facts = Facts("uPD70F3000");
  EXPECT_EQ(facts.params.blockCount, 16);
  EXPECT_EQ(facts.params.dataFlashSize, 0);
  EXPECT_EQ(facts.params.chipIndex, 2);
}

}  // namespace
}  // namespace korvex
