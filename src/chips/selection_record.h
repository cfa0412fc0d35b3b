#pragma once
// The selection record: what the chip selection derives for the highlighted chip, held until
// the operator confirms. Nothing here touches the target parameters before OK, so a cancelled
// selection leaves the chip the window shows and the frames it sends in agreement.
#include <cstdint>
#include <string_view>

#include "common/target_params.h"

namespace korvex {

// One instance lives with the selection dialog and is never cleared: a value that a rule does
// not set keeps what the previous derivation left (an M16C/R32C chip keeps the V850E2 flag,
// data flash mode, doubling flag and default data flash range of the V850 chip before it).
struct SelectionRecord {
  uint8_t chipTypeCode = 0;
  uint8_t chipIndex = 0;       // set by the dialog from the list position
  uint16_t flashSize = 0;      // KiB
  uint16_t blockSize = 0;      // bytes: 2048, 4096 or 32768
  uint16_t blockCount = 0;     // flash size * 1024 / block size
  uint16_t dataFlashSize = 0;  // KiB: 0, 32 or 64 (V850), 8 (M16C/R32C)
  uint16_t e2Size = 0;         // bytes: 8192 or 0, M16C/R32C only
  uint32_t defaultDataFlashStart = 0;
  uint32_t defaultDataFlashEnd = 0;
  // Values that go to the target parameters as they are on OK.
  uint8_t familyCode = 0;
  uint8_t v850e2Flag = 0;
  uint8_t dataFlashModeCode = 0;
  uint8_t dataFlashDoublingFlag = 0;
  uint8_t specialChipFlag = 0;
};

// Derives the chip `chipName` of series `seriesIndex` into `record`: the series' type and
// family codes, the flash size and block size by the series' rule, the data flash by the type
// code, and the block count. The chip index is left to the caller. An index outside the
// catalogue changes nothing; a name the series' rule does not know keeps the previous flash size.
void Derive(SelectionRecord& record, int seriesIndex, std::string_view chipName);

// What OK stores with "Use Default Address": the chip's values, and for V850 the data flash
// extent and word and the default data flash range; for M16C/R32C the fixed data flash range
// 0x60000 on.
void StoreSelection(const SelectionRecord& record, TargetParams& params);

// The part of it that follows from the chip alone and that a project file does not keep: the
// V850E2, data flash mode, doubling and special chip flags, the E2 size, and the data flash
// extent of the data flash size already in `params`.
void StoreChipFlags(const SelectionRecord& record, TargetParams& params);

}  // namespace korvex
