#pragma once
// Little-endian stores into a frame.
#include <cstddef>
#include <cstdint>

namespace korvex {

inline void Put16(uint8_t* frame, size_t at, uint16_t value) {
  frame[at] = static_cast<uint8_t>(value);
  frame[at + 1] = static_cast<uint8_t>(value >> 8);
}

inline void Put24(uint8_t* frame, size_t at, uint32_t value) {
  Put16(frame, at, static_cast<uint16_t>(value));
  frame[at + 2] = static_cast<uint8_t>(value >> 16);
}

inline void Put32(uint8_t* frame, size_t at, uint32_t value) {
  Put16(frame, at, static_cast<uint16_t>(value));
  Put16(frame, at + 2, static_cast<uint16_t>(value >> 16));
}

}  // namespace korvex
