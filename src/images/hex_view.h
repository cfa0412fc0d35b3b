#pragma once
// The model behind one hex grid: a range of an image shown as rows of 16 bytes. Cells are made
// on demand from the image, so nothing is stored per row; the window asks only for what it
// draws. The fill routines set the range, the window redraws when the revision changes.
//
// Grid columns: 0 the row's address "0x%08X", 1..16 the bytes " %02X", 17 the 16 bytes as text
// (0x20..0x7F as themselves, anything else "."). The header row holds "  0".."  F" and
// "Strings" above them.
#include <cstdint>
#include <span>
#include <string>

namespace korvex {

inline constexpr int kHexViewColumns = 18;
inline constexpr int kHexTextColumn = 17;

class HexView {
 public:
  // Rows of `image` from `firstOffset`; row r shows address firstAddress + 16r. Rows that would
  // run past the image are not shown.
  void Fill(std::span<const uint8_t> image, uint32_t firstAddress, uint32_t firstOffset, uint32_t rows);
  // Rows below the header row; 0 leaves the grid with its header only.
  uint32_t DataRows() const { return rows_; }
  // Text of data row `row` (0-based, below the header), column 0..17; empty outside.
  std::string Cell(uint32_t row, int column) const;
  static std::string HeaderCell(int column);
  // Changes with every fill.
  uint32_t Revision() const { return revision_; }

 private:
  std::span<const uint8_t> image_;
  uint32_t firstAddress_ = 0;
  uint32_t firstOffset_ = 0;
  uint32_t rows_ = 0;
  uint32_t revision_ = 0;
};

}  // namespace korvex
