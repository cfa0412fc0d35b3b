#pragma once
// The one reader of numbers as the operator types them, in a project file, a settings page field
// or a command-line option: decimal, or hexadecimal behind 0x, 0X, $, x or X; leading blanks and
// a sign are allowed, nothing may follow the digits.
#include <cstdint>
#include <optional>
#include <string_view>

namespace korvex {

// The 32-bit form: decimal within the signed range; hexadecimal up to FFFFFFFF, which wraps
// into the negative half as the bits it names.
std::optional<int32_t> ParseInteger32(std::string_view text);
// The 64-bit form: decimal within the signed range; hexadecimal up to 16 digits.
std::optional<int64_t> ParseInteger64(std::string_view text);
// A count, byte or code from 0 to `max`.
std::optional<uint32_t> ParseUnsigned(std::string_view text, uint32_t max);

}  // namespace korvex
