#include "chips/chip_listing.h"

#include <cstdio>

#include "chips/selection_record.h"

namespace korvex {
namespace {

// Terminal columns of a UTF-8 text: the series names are ASCII or CJK (two columns each).
size_t Columns(std::string_view text) {
  size_t columns = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) == 0x80) continue;
    columns += (c & 0xF0) == 0xE0 ? 2 : 1;
  }
  return columns;
}

std::string PadRight(std::string_view text, size_t columns) {
  std::string padded(text);
  for (size_t n = Columns(text); n < columns; ++n) padded += ' ';
  return padded;
}

}  // namespace

ChipFacts FactsOf(ChipLocation at) {
  SelectionRecord record;
  record.chipIndex = static_cast<uint8_t>(at.index);
  Derive(record, at.series, ChipName(at));
  ChipFacts facts{at, {}};
  StoreSelection(record, facts.params);
  return facts;
}

std::string ChipLine(const ChipFacts& f) {
  const TargetParams& p = f.params;
  char rest[160];
  std::snprintf(rest, sizeof rest,
                "family %2u type 0x%02X flash %4u KB block %5u x %4u data flash %2u KB 0x%08X..0x%08X E2 %4u",
                p.familyCode, p.chipTypeCode, p.flashSize, p.blockSize, p.blockCount, p.dataFlashSize,
                p.dataFlashStartAddress, p.dataFlashEndAddress, p.e2Size);
  char series[4], index[4];
  std::snprintf(series, sizeof series, "%2d", f.at.series);
  std::snprintf(index, sizeof index, "%2d", f.at.index);
  return std::string(series) + ' ' + PadRight(kSeries[f.at.series].name, 14) + ' ' + index + ' ' +
         PadRight(ChipName(f.at), 16) + ' ' + rest;
}

}  // namespace korvex
