#pragma once
// The shape every PC frame shares: an 8-byte header, the parameter block, the frame checksum.
#include <cstddef>
#include <cstdint>

namespace korvex {

inline constexpr size_t kBufferSize = 16384;  // frame, transmit and receive buffers

// Header bytes.
inline constexpr size_t kHeaderCommand = 0;
inline constexpr size_t kHeaderArgument = 1;  // 16-bit
inline constexpr size_t kHeaderFamily = 3;
inline constexpr size_t kHeaderChipType = 4;
inline constexpr size_t kHeaderChipIndex = 5;
inline constexpr size_t kHeaderMode = 6;
inline constexpr size_t kHeaderPayloadKind = 7;

inline constexpr uint8_t kModeExtended = 0x60;
inline constexpr uint8_t kModeNormal = 0x30;
inline constexpr uint8_t kPayloadCommand = 0;
inline constexpr uint8_t kPayloadData = 0x10;  // frames that carry 4096 data bytes
inline constexpr uint8_t kPayloadConfig = 2;   // the configuration frame

inline constexpr size_t kParameterBlockAt = 8;
inline constexpr size_t kDataBytes = 4096;

// Header length H, which is also where programming data start and where a command frame's
// checksum sits.
constexpr size_t HeaderLength(bool extended) { return extended ? 104 : 56; }
constexpr size_t CommandFrameLength(bool extended) { return HeaderLength(extended) + 2; }  // 58 / 106
constexpr size_t ProgrammingFrameLength(bool extended) {
  return HeaderLength(extended) + kDataBytes + 2;
}  // 4154 / 4202
inline constexpr size_t kBlockSizeAt = 102;  // command and programming frames, extended mode

// The probe: the one frame sent raw, without the encoder and without a checksum.
inline constexpr uint8_t kProbeFrame[5] = {0xC0, 0xA3, 0xA5, 0x35, 0xC0};

// What a decoded reply holds, as the host reads it.
inline constexpr size_t kReplyDataAt = 8;          // read data: bytes 8..4103
inline constexpr size_t kReplyVersionCharAt = 19;  // probe reply
inline constexpr uint8_t kExtendedVersionChar = '3';

}  // namespace korvex
