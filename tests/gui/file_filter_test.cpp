/*
 * Checks how filter strings made of description and pattern pairs, separated by bars, become Qt
 * name filters, how a selected filter maps back to its entry number, and how a default extension
 * is reduced to a bare suffix.
 */
#include "gui/file_filter.h"

#include <gtest/gtest.h>

#include "modal.h"

namespace korvex::gui {
namespace {

TEST(FileFilter, EachEntryKeepsItsDescriptionAndMatchesItsPatterns) {
  const QStringList filters = QtNameFilters(
      "All Files (*.*)|*.*|All Hex Files (*.Hex,*.Bin)|*.Hex;*.Bin|All Motorola Files(*.S19)|*.S19;*.S2*");
  ASSERT_EQ(filters.size(), 3);
  EXPECT_EQ(filters[0], "All Files (*.*) (*)");  // every file, with a dot or without
  EXPECT_EQ(filters[1], "All Hex Files (*.Hex,*.Bin) (*.Hex *.Bin)");
  EXPECT_EQ(filters[2], "All Motorola Files(*.S19) (*.S19 *.S2*)");
}

TEST(FileFilter, EmptyOrUnpairedFilterGivesNoEntries) {
  EXPECT_TRUE(QtNameFilters("").isEmpty());
  // The third part has no patterns to go with it, so only the Text entry remains.
  EXPECT_EQ(QtNameFilters("Text|*.txt|Dangling").size(), 1);
}

TEST(FileFilter, TheSelectedEntryIsFoundWithOrWithoutItsPatterns) {
  const QStringList filters =
      QtNameFilters("All Files (*.*)|*.*|Intel Hex Files(*.HEX)|*.HEX|Motorola(*.mot)|*.S19");
  // Entries are numbered from 1, so the second filter gives 2.
  EXPECT_EQ(FilterEntry(filters, "Intel Hex Files(*.HEX)"), 2);
  EXPECT_EQ(FilterEntry(filters, "Motorola(*.mot) (*.S19)"), 3);
  EXPECT_EQ(FilterEntry(filters, "All Files (*.*) (*)"), 1);
  EXPECT_EQ(FilterEntry(filters, "All Files (*.*)"), 1);
  // A text that matches no entry falls back to the first.
  EXPECT_EQ(FilterEntry(filters, "something else"), 1);
}

TEST(FileFilter, DefaultSuffixDropsTheWildcardAndDot) {
  for (const char* ext : {"*.BIN", ".BIN", "BIN"}) EXPECT_EQ(DefaultSuffix(ext), "BIN") << ext;
  EXPECT_EQ(DefaultSuffix(""), "");
}

}  // namespace
}  // namespace korvex::gui
