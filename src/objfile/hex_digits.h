#pragma once
// Hex digit tables shared by the text readers and writers.
#include <array>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Two digit characters (first in the low byte, as they lie in memory read little-endian) to
// their byte value; kNotAPair when either is no digit. Built at start-up: too many steps for
// every compiler's constant evaluation.
inline constexpr uint16_t kNotAPair = 0x100;
inline const std::array<uint16_t, 65536> kPairValue = [] {
  std::array<uint16_t, 65536> table{};
  for (uint32_t i = 0; i < 65536; ++i) {
    const uint8_t high = kDigitValue[i & 0xFF];
    const uint8_t low = kDigitValue[i >> 8];
    table[i] = (high | low) == kNotADigit || ((high | low) & 0xF0) ? kNotAPair
                                                                   : static_cast<uint16_t>(high << 4 | low);
  }
  return table;
}();

inline constexpr char kUpperDigits[] = "0123456789ABCDEF";

#if defined(__SSE2__)
// 32 digit characters to 16 bytes, the same values as kPairValue, 16 pairs a step; adds the
// bytes to `sum`. False when any character is no digit.
inline bool DecodeSixteenPairs(const char* text, uint8_t* bytes, uint32_t& sum) {
  const __m128i zeroChar = _mm_set1_epi8('0' - 1), nineChar = _mm_set1_epi8('9' + 1);
  const __m128i aChar = _mm_set1_epi8('a' - 1), fChar = _mm_set1_epi8('f' + 1);
  const __m128i caseBit = _mm_set1_epi8(0x20), lowNibble = _mm_set1_epi8(0x0F), nine = _mm_set1_epi8(9);
  const __m128i lowByte = _mm_set1_epi16(0x00FF);
  __m128i value[2];
  int validMask = 0xFFFF;
  for (int half = 0; half < 2; ++half) {
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 16 * half));
    // Signed compares: bytes from 0x80 up count as negative and match neither range.
    const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(c, zeroChar), _mm_cmplt_epi8(c, nineChar));
    const __m128i lower = _mm_or_si128(c, caseBit);
    const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(lower, aChar), _mm_cmplt_epi8(lower, fChar));
    validMask &= _mm_movemask_epi8(_mm_or_si128(digit, letter));
    // '0'..'9' -> 0..9, 'A'..'F' and 'a'..'f' -> 1..6 + 9.
    const __m128i nibble = _mm_add_epi8(_mm_and_si128(c, lowNibble), _mm_and_si128(letter, nine));
    // Each 16-bit lane holds a pair: the first digit in its low byte.
    value[half] = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(nibble, lowByte), 4), _mm_srli_epi16(nibble, 8));
  }
  const __m128i packed = _mm_packus_epi16(value[0], value[1]);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes), packed);
  const __m128i sums = _mm_sad_epu8(packed, _mm_setzero_si128());
  sum += static_cast<uint32_t>(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
  return validMask == 0xFFFF;
}
#endif

// Appends two upper-case digits of `value` at `out`; returns the position after them.
inline char* PutHexByte(char* out, uint8_t value) {
  out[0] = kUpperDigits[value >> 4];
  out[1] = kUpperDigits[value & 0x0F];
  return out + 2;
}

}  // namespace korvex::objfile
