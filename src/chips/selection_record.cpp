#include "chips/selection_record.h"

#include "chips/catalogue.h"
#include "chips/series_rules.h"

namespace korvex {
namespace {

// The data flash a V850 chip type code implies. First row whose code matches and whose
// flash threshold the chip reaches; the threshold is 1530 KiB, so of the 0xC0 chips only the
// 1536 and 2048 KiB ones get 64 KiB.
struct DataFlashRow {
  uint8_t chipTypeCode;
  uint16_t fromFlashKb;
  uint16_t dataFlashKb;
  uint32_t defaultStart;
  uint32_t defaultEnd;
  uint8_t v850e2Flag;
  uint8_t dataFlashModeCode;
  uint8_t doublingFlag;
};

constexpr DataFlashRow kDataFlashTable[] = {
    {0x97, 0, 32, 0x400000, 0x407FFF, 0, 0, 1},      {0x98, 0, 32, 0x400000, 0x407FFF, 0, 0, 1},
    {0x99, 0, 32, 0x400000, 0x407FFF, 0, 0, 1},      {0x9A, 0, 32, 0x400000, 0x407FFF, 0, 0, 1},
    {0xC0, 1530, 64, 0x2000000, 0x200FFFF, 1, 0, 1}, {0xC0, 0, 32, 0x2000000, 0x2007FFF, 1, 0, 1},
    {0xC2, 0, 32, 0xFE000000, 0xFE007FFF, 1, 3, 0},  {0xC4, 0, 32, 0xFE000000, 0xFE007FFF, 1, 3, 0},
};

// Every other code (0xB0, 0x90 to 0x96, 0x9B, 0x9D, 0x9E): no data flash.
constexpr DataFlashRow kNoDataFlash = {0, 0, 0, 0x400000, 0x407FFF, 0, 0, 1};

const DataFlashRow& DataFlashOf(uint8_t chipTypeCode, uint16_t flashSize) {
  for (const DataFlashRow& row : kDataFlashTable)
    if (row.chipTypeCode == chipTypeCode && flashSize >= row.fromFlashKb) return row;
  return kNoDataFlash;
}

constexpr uint16_t kM16CDataFlashKb = 8;
constexpr uint16_t kM16CE2Bytes = 8192;
constexpr uint32_t kM16CDataFlashStart = 0x60000;

// Part numbers with one of these letters as 8th character have no E2 area.
bool HasE2(std::string_view chipName) {
  return chipName.size() < 8 || std::string_view("FGHMN").find(chipName[7]) == std::string_view::npos;
}

}  // namespace

void Derive(SelectionRecord& r, int seriesIndex, std::string_view chipName) {
  if (seriesIndex < 0 || seriesIndex >= kSeriesCount) return;
  const ChipSeries& series = kSeries[seriesIndex];
  r.specialChipFlag = 0;
  r.e2Size = 0;
  r.familyCode = series.familyCode;
  r.chipTypeCode = series.typeCode;

  if (seriesIndex == kSpecialSeries) {
    if (const SpecialChip* chip = FindSpecialChip(chipName)) {
      r.flashSize = chip->flashSize;
      r.chipTypeCode = chip->chipTypeCode;
      r.blockSize = chip->blockSize;
      r.specialChipFlag = chip->specialChipFlag;
    }
  } else if (const auto geometry = SeriesGeometry(seriesIndex, chipName)) {
    r.flashSize = geometry->flashSize;
    r.blockSize = geometry->blockSize;
  }

  if (r.familyCode == kFamilyM16CR32C) {
    r.dataFlashSize = kM16CDataFlashKb;
    r.e2Size = HasE2(chipName) ? kM16CE2Bytes : 0;
  } else {
    const DataFlashRow& df = DataFlashOf(r.chipTypeCode, r.flashSize);
    r.dataFlashSize = df.dataFlashKb;
    r.defaultDataFlashStart = df.defaultStart;
    r.defaultDataFlashEnd = df.defaultEnd;
    r.v850e2Flag = df.v850e2Flag;
    r.dataFlashModeCode = df.dataFlashModeCode;
    r.dataFlashDoublingFlag = df.doublingFlag;
  }

  r.blockCount = r.blockSize ? static_cast<uint16_t>(uint32_t{r.flashSize} * 1024 / r.blockSize) : 0;
}

void StoreSelection(const SelectionRecord& r, TargetParams& p) {
  p.chipTypeCode = r.chipTypeCode;
  p.chipIndex = r.chipIndex;
  p.flashSize = r.flashSize;
  p.blockCount = r.blockCount;
  p.blockSize = r.blockSize;
  p.dataFlashSize = r.dataFlashSize;
  p.familyCode = r.familyCode;
  StoreChipFlags(r, p);

  const uint32_t dataFlashBytes = uint32_t{r.dataFlashSize} * 1024;
  if (r.familyCode == kFamilyV850) {
    p.dataFlashWord = p.dataFlashExtent;
    p.dataFlashStartAddress = r.defaultDataFlashStart;
    p.dataFlashEndAddress = r.defaultDataFlashEnd;
  } else {
    p.dataFlashStartAddress = kM16CDataFlashStart;
    p.dataFlashEndAddress = kM16CDataFlashStart + dataFlashBytes - 1;
  }
}

void StoreChipFlags(const SelectionRecord& r, TargetParams& p) {
  const bool v850 = r.familyCode == kFamilyV850;
  p.v850e2Flag = r.v850e2Flag;
  p.dataFlashModeCode = r.dataFlashModeCode;
  p.dataFlashDoublingFlag = r.dataFlashDoublingFlag;
  p.specialChipFlag = r.specialChipFlag;
  p.e2Size = v850 ? 0 : r.e2Size;
  p.dataFlashExtent =
      static_cast<uint16_t>(v850 && r.dataFlashDoublingFlag == 1 ? p.dataFlashSize * 2 : p.dataFlashSize);
}

}  // namespace korvex
