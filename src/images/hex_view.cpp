#include "images/hex_view.h"

#include <algorithm>
#include <cstdio>

namespace korvex {

void HexView::Fill(std::span<const uint8_t> image, uint32_t firstAddress, uint32_t firstOffset,
                   uint32_t rows) {
  image_ = image;
  firstAddress_ = firstAddress;
  firstOffset_ = firstOffset;
  const uint32_t fit =
      firstOffset < image.size() ? static_cast<uint32_t>((image.size() - firstOffset) / 16) : 0;
  rows_ = std::min(rows, fit);
  ++revision_;
}

std::string HexView::Cell(uint32_t row, int column) const {
  if (row >= rows_ || column < 0 || column >= kHexViewColumns) return {};
  const uint8_t* bytes = image_.data() + firstOffset_ + size_t{row} * 16;
  char text[20];
  if (column == 0) {
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(firstAddress_ + row * 16u));
  } else if (column < kHexTextColumn) {
    std::snprintf(text, sizeof text, " %02X", bytes[column - 1]);
  } else {
    for (int j = 0; j < 16; ++j)
      text[j] = bytes[j] >= 0x20 && bytes[j] <= 0x7F ? static_cast<char>(bytes[j]) : '.';
    text[16] = '\0';
  }
  return text;
}

std::string HexView::HeaderCell(int column) {
  if (column == kHexTextColumn) return "Strings";
  if (column < 1 || column > 16) return {};
  char text[4];
  std::snprintf(text, sizeof text, "  %X", column - 1);
  return text;
}

}  // namespace korvex
