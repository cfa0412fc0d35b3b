#pragma once
// The reply data of the chip information read (reply positions 8..87): the silicon signature
// and, laid out where the host's report looks, the security byte, OCD-ID and option bytes.
#include <cstdint>
#include <vector>

#include "sim/chip_memory.h"

namespace korvex::sim {

inline constexpr size_t kChipInformationLength = 80;
// The longest signature name each layout has room for.
inline constexpr size_t kV850NameRoom = 17;
inline constexpr size_t kV850E2NameRoom = 10;

std::vector<uint8_t> ChipInformationData(const ChipMemory& chip);

}  // namespace korvex::sim
