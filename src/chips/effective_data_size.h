#pragma once
// How much of a V850 main flash image holds data: the programmer programs only that much.
#include <cstdint>
#include <span>

#include "common/info_log.h"
#include "common/target_params.h"

namespace korvex {

// KiB from the flash start address to the last byte that is not 0xFF, rounded up to a multiple
// of 8 and at most the flash size.
uint16_t EffectiveKiB(const TargetParams& params, std::span<const uint8_t> mainFlash);

// Stores the effective data size and block quotient and logs the size.
void EffectiveDataSize(TargetParams& params, std::span<const uint8_t> mainFlash, InfoLog& log);

}  // namespace korvex
