#pragma once
// The parameter block as the programmer reads it back out of a frame.
#include <array>
#include <cstddef>
#include <cstdint>

namespace korvex::sim {

// Operation flags.
inline constexpr uint8_t kFlagEraseDataFlash = 0x01;  // also set in whole-chip mode
inline constexpr uint8_t kFlagBlockMode = 0x10;
inline constexpr uint8_t kFlagSecurityAfterVerify = 0xC0;

struct FrameParams {
  uint16_t flashKiB = 0;
  uint16_t blockCount = 0;
  uint16_t dataFlashKiB = 0;
  uint8_t protectionByte = 0xFF;
  uint16_t chipSpecialSum = 0;
  uint16_t chipAdditiveSum = 0;
  uint16_t dataFlashSpecialSum = 0;
  uint16_t dataFlashAdditiveSum = 0;
  uint8_t operationFlags = 0;
  uint16_t blockRangeChecksum = 0;
  uint16_t optionWord1 = 0xFFFF;
  uint16_t startBlock = 0;
  uint16_t endBlock = 0;
  // Extended frame mode only.
  bool extended = false;
  uint16_t optionWord2 = 0xFFFF;
  uint32_t chipCrc32 = 0;
  uint32_t combinedCrcWord = 0;
  std::array<uint8_t, 12> ocdId{};

  bool BlockMode() const { return operationFlags & kFlagBlockMode; }
};

// Reads the block that starts at block[0]: 48 bytes, or 96 in extended frame mode.
FrameParams ReadParameterBlock(const uint8_t* block, bool extended);

}  // namespace korvex::sim
