#pragma once
// The series rules: how a part number gives a chip its flash size and block size.
#include <cstdint>
#include <optional>
#include <string_view>

namespace korvex {

struct ChipGeometry {
  uint16_t flashSize;  // KiB
  uint16_t blockSize;  // bytes
};

// The geometry the rule of series `seriesIndex` (0..21, except the special series) gives the
// part number `chipName`; nothing when the rule has no branch for it.
std::optional<ChipGeometry> SeriesGeometry(int seriesIndex, std::string_view chipName);

// The chips of the special series, compared by their whole name.
struct SpecialChip {
  std::string_view name;
  uint16_t flashSize;  // KiB
  uint8_t chipTypeCode;
  uint16_t blockSize;  // bytes
  uint8_t specialChipFlag;
};

const SpecialChip* FindSpecialChip(std::string_view chipName);

}  // namespace korvex
