#pragma once
// What the chip's security byte prohibits. A bit that is 0 makes its protection active; the
// bits sit where the host's protection byte puts them for that kind of chip.
#include <cstdint>

#include "sim/chip_memory.h"

namespace korvex::sim {

enum class Guarded : uint8_t { Read, Program, ChipErase, BlockErase };

bool Prohibits(const ChipMemory& chip, Guarded what);

}  // namespace korvex::sim
