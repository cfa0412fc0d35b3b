#pragma once
// How the main window and the target parameters follow a chosen M16C/R32C chip, and the ID
// code bytes of a loaded image.
#include <cstdint>
#include <span>

#include "common/controls.h"
#include "common/target_params.h"

namespace korvex {

// Offsets of the ID code (7 bytes) and the OFS byte in the main flash image.
inline constexpr uint32_t kIdCodeOffset = 0xFFFE8;
inline constexpr size_t kIdCodeBytes = 8;

// The M16C/R32C configuration: the flash window at the top of the address space, the data
// flash and E2 windows, and the transfer counters of the device link.
void ChipSetM16CR32(Controls& controls, TargetParams& params, uint16_t& blockCounter,
                    uint16_t& operationBlockCount);

// Copies the ID code bytes of `mainFlash` into the OCD-ID bytes; false (nothing copied) for an
// image too small to hold them.
bool TakeIdCode(TargetParams& params, std::span<const uint8_t> mainFlash);

}  // namespace korvex
