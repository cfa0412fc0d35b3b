#pragma once
#include <cstdint>

namespace korvex {

// 16-bit frame checksum over buf[first..last] inclusive; 0 for an empty or out-of-range span
// (either index above 0xFFFFFF, or last below first).
uint16_t FrameChecksum(const uint8_t* buf, uint32_t first, uint32_t last);

}  // namespace korvex
