#pragma once
// Little-endian loads and stores: the byte order of every frame, reply and parameter block.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvex {

inline uint16_t Get16(const uint8_t* bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

inline uint32_t Get32(const uint8_t* bytes, size_t at) {
  return Get16(bytes, at) | uint32_t{Get16(bytes, at + 2)} << 16;
}

inline void Put16(uint8_t* bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

inline void Put24(uint8_t* bytes, size_t at, uint32_t value) {
  Put16(bytes, at, static_cast<uint16_t>(value));
  bytes[at + 2] = static_cast<uint8_t>(value >> 16);
}

inline void Put32(uint8_t* bytes, size_t at, uint32_t value) {
  Put16(bytes, at, static_cast<uint16_t>(value));
  Put16(bytes, at + 2, static_cast<uint16_t>(value >> 16));
}

inline void Append16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

inline void Append32(std::vector<uint8_t>& out, uint32_t value) {
  Append16(out, static_cast<uint16_t>(value));
  Append16(out, static_cast<uint16_t>(value >> 16));
}

}  // namespace korvex
