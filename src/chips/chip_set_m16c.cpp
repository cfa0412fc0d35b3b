#include "chips/chip_set_m16c.h"

#include "chips/chip_set_v850.h"

namespace korvex {

namespace {

constexpr uint32_t kDataFlashWindowStart = 0x60000;
constexpr uint32_t kE2WindowStart = 0x62000;
constexpr uint32_t kE2WindowEnd = 0x63FFF;
constexpr uint16_t kDataFlashWord = 4096;
// Operation block counts are in 256-byte pages here: four per KiB.
constexpr uint16_t kPagesPerKiB = 4;

}  // namespace

void ChipSetM16CR32(Controls& c, TargetParams& t, uint16_t& blockCounter, uint16_t& operationBlockCount) {
  c.ChkBoxDFErs.enabled = c.ChkBoxDFPrg.enabled = true;
  operationBlockCount = static_cast<uint16_t>(t.flashSize * kPagesPerKiB);
  blockCounter = 0;
  t.rangeStartPage = 0;
  t.rangeEndPage = 0;
  t.flashEndAddress = 0xFFFFFFFF;
  t.flashStartAddress = t.flashEndAddress + 1 - uint32_t{t.flashSize} * 1024;
  t.dataFlashWindowStart = kDataFlashWindowStart;
  t.dataFlashWindowEnd = kDataFlashWindowStart + uint32_t{t.dataFlashSize} * 1024 - 1;
  t.e2WindowStart = kE2WindowStart;
  t.e2WindowEnd = kE2WindowEnd;
  t.dataFlashWord = kDataFlashWord;
}

bool TakeIdCode(TargetParams& t, std::span<const uint8_t> mainFlash) {
  if (mainFlash.size() < kIdCodeOffset + kIdCodeBytes) return false;
  for (size_t i = 0; i < kIdCodeBytes; ++i) t.ocdId[i] = mainFlash[kIdCodeOffset + i];
  return true;
}

}  // namespace korvex
