#pragma once
// The built-in chip catalogue: 22 series in the order the selection dialog lists them, each
// with its chips in list order and the chip type code it gives them. Only names and codes are
// stored; a chip's flash, block and data flash geometry is derived from its part number when it
// is highlighted (selection_record.h).
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace korvex {

struct ChipSeries {
  std::string_view name;
  uint8_t typeCode;    // the chip type code of its chips; 0xFF in the special series, replaced per chip
  uint8_t familyCode;  // kFamilyV850 or kFamilyM16CR32C
  std::span<const std::string_view> chips;
};

inline constexpr int kSeriesCount = 22;
inline constexpr int kSpecialSeries = 20;  // "其他特殊型号": geometry from a whole-name table

extern const std::array<ChipSeries, kSeriesCount> kSeries;

struct ChipLocation {
  int series = 0;
  int index = 0;  // 0-based position in the series' chip list
  friend bool operator==(const ChipLocation&, const ChipLocation&) = default;
};

// Every place where `name` stands, in catalogue order; empty for an unknown name. One name,
// "uPD70F3235x", stands twice in the same series.
std::vector<ChipLocation> FindChip(std::string_view name);

std::string_view ChipName(ChipLocation at);

// Every chip of the catalogue, in catalogue order.
std::vector<ChipLocation> AllChips();

}  // namespace korvex
