#pragma once
// The target parameters and the parameter block as text, for an engineer checking a set-up.
#include <cstdint>
#include <span>
#include <string>

#include "common/target_params.h"

namespace korvex::cli {

// One line per field: name, decimal value and hexadecimal value.
std::string TargetParamsText(const TargetParams& params);

// Lines of 16 bytes in hexadecimal, each behind its offset.
std::string HexLines(std::span<const uint8_t> bytes);

}  // namespace korvex::cli
