#pragma once
// How the main window and the target parameters follow a chosen V850 chip: its interface,
// voltage, oscillator and clock defaults, its protection options and its capability code.
#include <string>

#include "common/controls.h"
#include "common/target_params.h"

namespace korvex {

// The V850 configuration: flash window, start pages, options and oscillator by chip type code.
// `chipName` matters only for the unlisted type code 0x80.
void ChipSetV850(Controls& controls, TargetParams& params, const std::string& chipName);
// The chip capability code and the preselected supply voltage, by chip type code.
void CapabilityAndVoltage(Controls& controls, TargetParams& params);
// The board-clock chips of type 0xB0: whole-chip mode only, no block protections, no security.
void TypeB0Settings(Controls& controls, TargetParams& params);

// The chip geometry line, "Flash=..KB, Block Size=... ...", that the window shows.
std::string ChipInfoText(const TargetParams& params);

}  // namespace korvex
