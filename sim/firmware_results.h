#pragma once
// Result codes the programmer answers with, besides success (0), not blank (21) and the
// codec's 35 and 42.
#include <cstdint>

namespace korvex {

inline constexpr uint8_t kResultUnsupported = 4;   // an operation it does not know, or an area the chip lacks
inline constexpr uint8_t kResultInvalidData = 5;   // settings that do not check out, a piece outside the chip
inline constexpr uint8_t kResultCheckFailed = 15;  // configuration whose copy or checksums disagree
inline constexpr uint8_t kResultProtected = 16;    // the chip's security prohibits it
inline constexpr uint8_t kResultUnknownCommand = 37;  // a command byte it does not know
inline constexpr uint8_t kResultVerifyFailed = 49;    // the chip differs from the sums the frame carries

}  // namespace korvex
