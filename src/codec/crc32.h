#pragma once
// CRC-32 (IEEE 802.3), the line check of encoded frames.
#include <cstddef>
#include <cstdint>

namespace korvex {

inline constexpr uint32_t kCrc32Initial = 0xFFFFFFFF;

uint32_t Crc32Update(uint32_t crc, const uint8_t* data, size_t length);
constexpr uint32_t Crc32Final(uint32_t crc) { return ~crc; }

}  // namespace korvex
