#pragma once
// Checksum reports and grid fills: after every change of an image its sums are computed, logged
// and shown in the status bar, and its grid is filled.
#include <cstdint>

#include "images/image_unit.h"

namespace korvex {

// Main flash sums over the chip range [first..last] (addresses; always the flash start and end
// address) and the file range, logged; status bar panels 0 and 1.
void ReportMainSumsV850(ImageContext& ctx, uint32_t first, uint32_t last);
void ReportMainSumsR32C(ImageContext& ctx, uint32_t first, uint32_t last);

// Data flash or E2 sums, logged, then that area's grid.
void RefreshDataFlashV850(ImageContext& ctx);
void RefreshDataFlashR32C(ImageContext& ctx);
void RefreshE2Data(ImageContext& ctx);

// The main flash grid over [first..last].
void ShowMainFlashV850(ImageContext& ctx, uint32_t first, uint32_t last);
void ShowMainFlashR32C(ImageContext& ctx, uint32_t first, uint32_t last);

// The main flash report and grid of the chip's family over the flash start..end address, as a
// read-back or a chip change with a loaded file refreshes them.
void RefreshMainFlash(ImageContext& ctx);
// The data flash report and grid of the chip's family.
void RefreshDataFlash(ImageContext& ctx);

}  // namespace korvex
