#pragma once
// The CRC unit.
//
// CalcCRC32: CRC-32/MPEG-2 over buffer[first..last]: polynomial 0x04C11DB7, initial value
// 0xFFFFFFFF, most significant bit first, no reflection, no final XOR. 0xFFFFFFFF for an empty
// range (last < first). Computed eight bytes a step (slicing by 8); the same values as the
// byte-wise table form.
//
// CalcCRC16: a 16-bit shift register of this system's own design over buffer[first..last]. It
// starts at 0xFFFF; each byte is fed from its least to its most significant bit; for input
// bit d the new register is
//   bit 0      d
//   bits 1..4  old bits 0..3
//   bit 5      d AND NOT old bit 4
//   bits 6, 7  old bits 5, 6
//   bit 8      old bit 7 OR (d AND NOT old bit 11)
//   bits 9..11 old bits 8..10
//   bit 12     0
//   bits 13..15 old bits 12..14
// and the result is the register with its bit order reversed. 0xFFFF for an empty range.
//
// Indexes past the end of the buffer are not read.
#include <cstdint>
#include <span>

namespace korvex {

uint32_t CalcCRC32(std::span<const uint8_t> buffer, uint32_t first, uint32_t last);
uint16_t CalcCRC16(std::span<const uint8_t> buffer, uint32_t first, uint32_t last);

}  // namespace korvex
