#pragma once
// A headless workbench over the fake machine, and the chips the stories choose.
#include <gtest/gtest.h>

#include <string>

#include "fakes/fakes.h"
#include "workbench/workbench.h"

namespace korvex {

// What the chip selection dialog leaves in the target parameters for a chip.
struct ChipFixture {
  std::string name;
  uint8_t familyCode;
  uint8_t chipTypeCode;
  uint8_t chipIndex;
  uint16_t flashSize;  // KiB
  uint16_t blockSize;
  uint16_t dataFlashSize;  // KiB
  uint16_t e2Size;
  uint8_t specialChipFlag = 0;
};

inline const ChipFixture kUPD70F3746x{"uPD70F3746x", kFamilyV850, 0x94, 1, 1024, 4096, 0, 0};
inline const ChipFixture kUPD70F3716{"uPD70F3716", kFamilyV850, 0x92, 4, 256, 2048, 0, 0};
inline const ChipFixture kUPD70F3485{"uPD70F3485", kFamilyV850, 0x99, 7, 480, 4096, 32, 0, 1};
inline const ChipFixture kUPD70F3464x{"uPD70F3464x", kFamilyV850, 0x99, 0, 256, 4096, 32, 0};
inline const ChipFixture kUPD70F3469x{"uPD70F3469x", kFamilyV850, 0x99, 3, 1536, 4096, 32, 0};
inline const ChipFixture kUPD76F0168{"uPD76F0168GC-701", kFamilyV850, 0xB0, 0, 64, 2048, 0, 0};
inline const ChipFixture kUPD70F3570x{"uPD70F3570x", kFamilyV850, 0xC2, 0, 256, 32768, 32, 0};
inline const ChipFixture kUPD70F3548x{"uPD70F3548x", kFamilyV850, 0xC0, 0, 512, 2048, 32, 0};
inline const ChipFixture kR5F64514{"R5F64514xFD", kFamilyM16CR32C, 0x00, 0, 768, 32768, 8, 8192};
inline const ChipFixture kR5F6451M{"R5F6451MxFD", kFamilyM16CR32C, 0x00, 1, 768, 32768, 8, 0};

class WorkbenchFixture : public ::testing::Test {
 protected:
  fakes::FakeSerialLine line;
  fakes::FakePortScanner scanner;
  fakes::FakeDialogs dialogs;
  fakes::FakeClock clock;
  fakes::FakeRandom random;
  fakes::FakeFiles files;
  Workbench wb{Machine{line, scanner, dialogs, clock, random, files}};
  Controls& c = wb.controls;
  TargetParams& t = wb.params;

  // The window is shown on a machine without a programmer.
  void SetUp() override { wb.FormShow(); }

  // The chip dialog's OK for `chip`, then its name into the chip name field.
  void Choose(const ChipFixture& chip) {
    t.familyCode = chip.familyCode;
    t.chipTypeCode = chip.chipTypeCode;
    t.chipIndex = chip.chipIndex;
    t.flashSize = chip.flashSize;
    t.blockSize = chip.blockSize;
    t.blockCount = static_cast<uint16_t>(uint32_t{chip.flashSize} * 1024 / chip.blockSize);
    t.dataFlashSize = chip.dataFlashSize;
    t.e2Size = chip.e2Size;
    t.specialChipFlag = chip.specialChipFlag;
    SetText(c.MCUNameEdit, chip.name);
  }
};

}  // namespace korvex
