#include "images/hex_view.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvex {
namespace {

TEST(HexView, HeaderRow) {
  EXPECT_EQ(HexView::HeaderCell(0), "");
  EXPECT_EQ(HexView::HeaderCell(1), "  0");
  EXPECT_EQ(HexView::HeaderCell(11), "  A");
  EXPECT_EQ(HexView::HeaderCell(16), "  F");
  EXPECT_EQ(HexView::HeaderCell(17), "Strings");
}

TEST(HexView, CellsOfADataRow) {
  std::vector<uint8_t> image(64, 0xFF);
  const uint8_t row1[16] = {0x41, 0x7F, 0x80, 0x20, 0x1F, 0x00, 0x0A, 0x7E,
                            0x61, 0xAB, 0xCD, 0xEF, 0x30, 0x39, 0xFF, 0x5A};
  std::copy(std::begin(row1), std::end(row1), image.begin() + 16);
  HexView view;
  view.Fill(image, 0xFFF40000, 0, 4);
  EXPECT_EQ(view.DataRows(), 4u);
  EXPECT_EQ(view.Cell(0, 0), "0xFFF40000");
  EXPECT_EQ(view.Cell(3, 0), "0xFFF40030");
  EXPECT_EQ(view.Cell(0, 1), " FF");
  EXPECT_EQ(view.Cell(0, 17), "................");
  EXPECT_EQ(view.Cell(1, 1), " 41");
  EXPECT_EQ(view.Cell(1, 10), " AB");
  EXPECT_EQ(view.Cell(1, 17), std::string("A\x7F.") + " ...~a...09.Z");
  EXPECT_EQ(view.Cell(4, 0), "") << "past the last row";
  EXPECT_EQ(view.Cell(0, 18), "");
}

TEST(HexView, RowsStayInsideTheImage) {
  const std::vector<uint8_t> image(100, 0x41);
  HexView view;
  const uint32_t revision = view.Revision();
  view.Fill(image, 0, 64, 10);
  EXPECT_EQ(view.DataRows(), 2u) << "rows 64..95: the bytes 96..99 make no whole row";
  EXPECT_EQ(view.Cell(1, 17), "AAAAAAAAAAAAAAAA");
  view.Fill(image, 0, 0xFFFFFFF0, 1);
  EXPECT_EQ(view.DataRows(), 0u);
  view.Fill(image, 0, 0, 0);
  EXPECT_EQ(view.DataRows(), 0u);
  EXPECT_EQ(view.Revision(), revision + 3);
}

}  // namespace
}  // namespace korvex
