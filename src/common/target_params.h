#pragma once
// The target parameters: one record describing the chosen chip and how to program it.
// Filled by chip selection and configuration, settings gathering, the Option/OCD-ID dialog
// and the checksum reports; read by every frame builder. Member defaults are the values the
// window sets when it is first shown.
#include <array>
#include <cstdint>

namespace korvex {

inline constexpr uint8_t kFamilyV850 = 7;
inline constexpr uint8_t kFamilyM16CR32C = 15;
// M16C/R32C flash addresses map onto the main flash image from this base (offset 0).
inline constexpr uint32_t kR32CWindowBase = 0xFFF00000;
// The value the programmer takes as "on" in the enable fields (auto-start, serial number,
// quantity limit); "off" is 0.
inline constexpr uint8_t kFlagOn = 15;

struct TargetParams {
  uint8_t v850e2Flag = 0;  // 1 for chip type codes 0xC0, 0xC2, 0xC4
  uint8_t familyCode = kFamilyV850;
  uint8_t chipTypeCode = 0;
  uint8_t chipIndex = 0;           // position of the chip in its series list
  uint16_t blockSize = 1024;       // bytes
  uint16_t blockCount = 128;       // flash size * 1024 / block size
  uint16_t flashSize = 128;        // KiB
  uint16_t effectiveDataSize = 0;  // KiB of the main image in use
  uint16_t effectiveBlockQuotient = 0;
  uint16_t dataFlashSize = 0;    // KiB, 0 = none
  uint16_t dataFlashExtent = 0;  // KiB transferred for the data flash
  uint16_t dataFlashWord = 0;
  uint8_t autoStartFlag = 0;  // 15 = on
  uint8_t flashUnitCount = 0;
  uint8_t interfaceByte = 0;
  uint8_t oscillatorIndex = 1;
  uint8_t protectionByte = 0xFF;  // one bit cleared per prohibition
  uint8_t downloadRandomByte = 0;
  uint8_t dataFlashModeCode = 0;      // 3 for chip type codes 0xC2 and 0xC4
  uint8_t dataFlashDoublingFlag = 0;  // 1: the data flash extent is twice the data flash size
  uint8_t vddSettleTime = 0;          // units of 10 ms
  uint8_t resetSettleTime = 0;        // ms
  uint8_t operationFlags = 0;
  uint8_t resetPowerFlags = 0;
  uint8_t chipCapabilityCode = 0;
  uint8_t clockCode = 0;
  uint8_t reservedByte1 = 0;
  uint8_t reservedByte2 = 0;
  uint8_t specialChipFlag = 0;  // 1 only for the chip that needs the reset/power bit 5
  uint16_t chipAdditiveSum = 0;
  uint16_t chipSpecialSum = 0;
  uint16_t dataFlashAdditiveSum = 0;
  uint16_t dataFlashSpecialSum = 0;
  uint16_t blockRangeChecksum = 0;
  uint16_t e2Size = 0;  // bytes
  uint32_t serialNumberLow = 0;
  uint32_t serialNumberHigh = 0;
  uint32_t serialNumberAddress = 0;
  uint8_t serialNumberIncrement = 0;
  uint8_t serialNumberEnable = 0;   // 15 = on
  uint8_t serialNumberLength = 0;   // 4 or 8 bytes
  uint8_t quantityLimitEnable = 0;  // 15 = on
  int32_t quantityLimit = -1;       // -1 = no limit
  uint16_t startBlock = 0;
  uint16_t endBlock = 0;
  uint16_t rangeStartPage = 0;  // 256-byte units
  uint16_t rangeEndPage = 0;
  uint32_t chipCrc32 = 0;
  uint32_t combinedCrcWord = 0;
  uint32_t flashStartAddress = 0xFFFFFFFF;
  uint32_t flashEndAddress = 0;
  uint32_t dataFlashStartAddress = 0;
  uint32_t dataFlashEndAddress = 0;
  uint32_t dataFlashWindowStart = 0;  // family 15 only
  uint32_t dataFlashWindowEnd = 0;
  uint32_t e2WindowStart = 0;
  uint32_t e2WindowEnd = 0;
  uint16_t optionWord1 = 0xFFFF;
  uint16_t optionWord2 = 0xFFFF;
  uint16_t flashShieldStartBlock = 0;
  uint16_t flashShieldEndBlock = 127;
  // The 12 OCD-ID bytes and the 4 bytes behind them.
  std::array<uint8_t, 16> ocdId = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                   0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

  friend bool operator==(const TargetParams&, const TargetParams&) = default;
};

}  // namespace korvex
