/*
 * Checks the grid that shows a HexView as a table with an address, sixteen bytes and their
 * characters in each row. The view is filled first, and the grid takes over the new rows only at
 * its next Sync. The tests cover the column layout, the cell texts and scrolling through a large
 * image.
 */
#include "gui/hex_grid.h"

#include <gtest/gtest.h>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include <vector>

#include "images/hex_view.h"
#include "modal.h"

namespace korvex::gui {
namespace {

struct HexGridTest : ::testing::Test {
  // 0x40000 bytes at 16 to a row make 16384 rows, numbered 0 to 16383.
  std::vector<uint8_t> image = std::vector<uint8_t>(0x40000, 0xFF);
  HexView view;
  HexGrid grid{view, nullptr};

  QString Cell(int row, int column) { return grid.model()->index(row, column).data().toString(); }
};

TEST_F(HexGridTest, HeaderAndColumnsAreTheDesignedOnes) {
  EXPECT_EQ(grid.model()->columnCount(), 18);
  EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), "");
  EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), "  0");
  EXPECT_EQ(grid.model()->headerData(16, Qt::Horizontal).toString(), "  F");
  EXPECT_EQ(grid.model()->headerData(17, Qt::Horizontal).toString(), "Strings");
  EXPECT_EQ(grid.columnWidth(0), 70);
  EXPECT_EQ(grid.columnWidth(1), 28);
  EXPECT_EQ(grid.columnWidth(17), 135);
  EXPECT_EQ(grid.verticalHeader()->defaultSectionSize(), 20);
  EXPECT_EQ(grid.model()->rowCount(), 0);  // an empty area: the header row only
}

TEST_F(HexGridTest, TheWidestTextsFitTheirColumnsWhole) {
  const QFontMetrics metrics(grid.font());
  struct Case {
    int column;
    const char* text;
  } cases[] = {{0, "0x0003FFF0"}, {1, " FF"}, {16, " 88"}, {17, "WWWWWWWWWWWWWWWW"}};
  for (const Case& c : cases)
    EXPECT_LE(metrics.horizontalAdvance(c.text) + grid.CellMargins(), grid.columnWidth(c.column)) << c.text;
  // With eliding off, a text too wide for its column would be cut without dots to show it, hence
  // the width checks above.
  EXPECT_EQ(grid.textElideMode(), Qt::ElideNone);
}

TEST_F(HexGridTest, FollowsEachFillOfTheViewAndKeepsItsColumns) {
  // 0x3FFF0 / 16 = 16383, so these bytes open the last row. In the Strings column 0x7F stays as it
  // is, while 0x80 and the 0xFF filler become dots.
  image[0x3FFF0] = 'A';
  image[0x3FFF1] = 0x7F;
  image[0x3FFF2] = 0x80;
  view.Fill(image, 0, 0, 0x40000 / 16);
  EXPECT_EQ(grid.model()->rowCount(), 0);  // not yet re-read
  grid.Sync();
  ASSERT_EQ(grid.model()->rowCount(), 16384);
  EXPECT_EQ(Cell(0, 0), "0x00000000");
  EXPECT_EQ(Cell(0, 1), " FF");
  EXPECT_EQ(Cell(16383, 0), "0x0003FFF0");
  EXPECT_EQ(Cell(16383, 1), " 41");
  EXPECT_EQ(Cell(16383, 17), QString("A\x7F..............").left(16));
  EXPECT_EQ(grid.columnWidth(0), 70);
  EXPECT_EQ(grid.columnWidth(17), 135);

  // The second argument is the address shown for the first row, so the next row reads 0x62000 + 16
  // = 0x62010.
  view.Fill(image, 0x62000, 0, 2);
  grid.Sync();
  EXPECT_EQ(grid.model()->rowCount(), 2);
  EXPECT_EQ(Cell(1, 0), "0x00062010");
}

TEST_F(HexGridTest, ScrollsToTheLastRowOfALargeImage) {
  std::vector<uint8_t> large(2 * 1024 * 1024, 0x41);
  view.Fill(large, 0, 0, static_cast<uint32_t>(large.size() / 16));
  grid.resize(700, 400);
  grid.show();
  grid.Sync();
  grid.scrollToBottom();
  // Lets pending layout and scroll events run before the scroll bar is read.
  QApplication::processEvents();
  EXPECT_EQ(grid.verticalScrollBar()->value(), grid.verticalScrollBar()->maximum());
  // 2 MiB / 16 = 131072 rows, so the row at the bottom pixel must be 131071.
  EXPECT_EQ(grid.rowAt(grid.viewport()->height() - 1), 131071);
}

}  // namespace
}  // namespace korvex::gui
