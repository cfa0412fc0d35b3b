#pragma once
// The data flash start address the operator types in the chip selection dialog.
#include <cstdint>
#include <optional>
#include <string_view>

namespace korvex {

// Leading blanks, an optional sign, then decimal digits or hexadecimal digits behind "0x",
// "0X", "$" or "x"; nothing may follow. Any 32-bit value: up to 4294967295 (0xFFFFFFFF), and
// negative values down to -2147483648, stored in two's complement. Nothing for any other text.
std::optional<uint32_t> ParseSetupAddress(std::string_view text);

}  // namespace korvex
