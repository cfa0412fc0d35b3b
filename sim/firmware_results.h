#pragma once
// Result codes the programmer answers with, besides success (0) and the codec's 35 and 42.
#include <cstdint>

namespace korvex {

inline constexpr uint8_t kResultUnsupported = 4;      // a command byte 0x93 operation it does not know
inline constexpr uint8_t kResultInvalidData = 5;      // settings that do not check out
inline constexpr uint8_t kResultUnknownCommand = 37;  // a command byte it does not know

}  // namespace korvex
