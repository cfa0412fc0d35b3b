#pragma once
// The configuration frame as the host builds it and the programmer reads it back.
// Host and programmer firmware must agree on every value here.
#include <cstddef>
#include <cstdint>

namespace korvex {

inline constexpr uint8_t kConfigCommand = 0x53;

// Marks the frame as ours; the programmer refuses a configuration without it.
inline constexpr char kConfigTag[6] = {'K', 'V', 'X', '7', '1', '5'};

// Scramble byte = (argument low byte | mask) ^ argument high byte, or the fallback when that is 0.
inline constexpr uint8_t kConfigScrambleMask = 0x5A;
inline constexpr uint8_t kConfigScrambleFallback = 0xA7;

constexpr uint8_t ConfigScrambleByte(uint16_t argument) {
  const uint8_t low = static_cast<uint8_t>(argument);
  const uint8_t high = static_cast<uint8_t>(argument >> 8);
  const uint8_t scramble = static_cast<uint8_t>((low | kConfigScrambleMask) ^ high);
  return scramble != 0 ? scramble : kConfigScrambleFallback;
}

// Byte positions in the raw frame (16-bit values little-endian).
inline constexpr size_t kConfigTagAt = 8;
inline constexpr size_t kConfigFixedFFAt = 14;  // 0xFF, 0xFF
inline constexpr size_t kConfigE2FlagAt = 17;   // V850E2 flag
inline constexpr size_t kConfigDataFlashModeAt = 18;
inline constexpr size_t kConfigFamilyAt = 19;  // family, chip type, chip index again
inline constexpr size_t kConfigChipTypeAt = 20;
inline constexpr size_t kConfigChipIndexAt = 21;
inline constexpr size_t kConfigDownloadRandomAt = 22;
inline constexpr size_t kConfigAutoStartAt = 23;
inline constexpr size_t kConfigBlockSizeAt = 24;
inline constexpr size_t kConfigRandomBytesAt = 26;  // two bytes
inline constexpr size_t kConfigEffectiveSizeAt = 28;
inline constexpr size_t kConfigBlockQuotientAt = 30;
inline constexpr size_t kConfigParameterBlockAt = 32;
inline constexpr size_t kConfigNecSumFirst = 8;  // GetNecCheckSum over 8..131, stored at 132
inline constexpr size_t kConfigNecSumLast = 131;
inline constexpr size_t kConfigNecSumAt = 132;
inline constexpr size_t kConfigBinarySumFirst = 8;  // GetBinaryCheckSum over 8..133, stored at 134
inline constexpr size_t kConfigBinarySumLast = 133;
inline constexpr size_t kConfigBinarySumAt = 134;

struct ConfigTextField {
  size_t at;
  size_t width;
};
inline constexpr ConfigTextField kConfigChipName{136, 16};
inline constexpr ConfigTextField kConfigProduct{152, 32};
inline constexpr ConfigTextField kConfigVersion{184, 8};
inline constexpr ConfigTextField kConfigDate{192, 32};
inline constexpr char kConfigEmptyText = '?';  // stands for an empty text field

inline constexpr size_t kConfigTimesFFAt = 224;     // 0xFF, 0xFF
inline constexpr size_t kConfigInsertTimeAt = 226;  // ms / 5
inline constexpr size_t kConfigRemoveTimeAt = 228;  // ms / 5
inline constexpr uint16_t kConfigTimeUnitMs = 5;
inline constexpr size_t kConfigTailFFFirst = 230;  // 34 bytes 0xFF
inline constexpr size_t kConfigTailFFLast = 263;

// Bytes 8..263 are repeated at 264..519; the programmer compares the two halves.
inline constexpr size_t kConfigCopySource = 8;
inline constexpr size_t kConfigCopyAt = 264;
inline constexpr size_t kConfigCopyLength = 256;

// Bytes 8..519 travel XORed with the scramble byte; the frame checksum covers them scrambled.
inline constexpr size_t kConfigScrambledFirst = 8;
inline constexpr size_t kConfigScrambledLast = 519;
inline constexpr size_t kConfigChecksumAt = 520;
inline constexpr size_t kConfigFrameLength = 522;

}  // namespace korvex
