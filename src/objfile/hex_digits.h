#pragma once
// Hex digit tables shared by the text readers and writers.
#include <array>
#include <cstdint>

namespace korvex::objfile {

inline constexpr uint8_t kNotADigit = 0xFF;

inline constexpr std::array<uint8_t, 256> kDigitValue = [] {
  std::array<uint8_t, 256> table{};
  table.fill(kNotADigit);
  for (int i = 0; i < 10; ++i) table['0' + i] = static_cast<uint8_t>(i);
  for (int i = 0; i < 6; ++i) {
    table['A' + i] = static_cast<uint8_t>(10 + i);
    table['a' + i] = static_cast<uint8_t>(10 + i);
  }
  return table;
}();

inline constexpr char kUpperDigits[] = "0123456789ABCDEF";

// Appends two upper-case digits of `value` at `out`; returns the position after them.
inline char* PutHexByte(char* out, uint8_t value) {
  out[0] = kUpperDigits[value >> 4];
  out[1] = kUpperDigits[value & 0x0F];
  return out + 2;
}

}  // namespace korvex::objfile
