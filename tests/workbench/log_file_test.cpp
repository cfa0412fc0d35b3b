#include "workbench/log_file.h"

#include <gtest/gtest.h>

namespace korvex {
namespace {

TEST(LogFileName, SeparatorsOfDateAndTimeBecomeUnderscores) {
  struct Case {
    const char* directory;
    const char* date;
    const char* time;
    const char* expected;
  };
  const Case cases[] = {
      {"/home/op", "2019-10-12", "14:03:22", "/home/op/CAR_2019_10_12_14_03_22.log"},
      {"/home/op", "12/10/2019", "14:03:22", "/home/op/CAR_12_10_2019_14_03_22.log"},
      {"/a-b/c:d", "2019-10-12", "14:03:22", "/a-b/c:d/CAR_2019_10_12_14_03_22.log"},  // the directory stays
      {"/p", "12.10.19", "2:03:22 PM", "/p/CAR_12.10.19_2_03_22 PM.log"},
      {"/p", "/12", "x", "/p/CAR_/12_x.log"},  // the first character of the date stays
  };
  for (const Case& k : cases) EXPECT_EQ(LogFileName(k.directory, k.date, k.time), k.expected);
}

}  // namespace
}  // namespace korvex
