#pragma once
// The chip memory kept between runs of the simulator (--state FILE).
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "sim/chip_memory.h"

namespace korvex::sim {

// Empty on success, else what went wrong. The file is replaced atomically.
std::string SaveChipState(const std::string& path, const ChipMemory& chip);

// The chip held in the bytes of a state file; none when they are not one.
std::optional<ChipMemory> ParseChipState(std::span<const uint8_t> bytes);

// The chip stored in the file. No chip and no error when the file does not exist yet; no
// chip and the reason when it cannot be read or is not a state file.
std::optional<ChipMemory> LoadChipState(const std::string& path, std::string& error);

}  // namespace korvex::sim
