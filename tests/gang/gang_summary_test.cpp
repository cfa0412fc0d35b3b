/*
 * The test hands SummaryLines three slots, one ok, one failed and one not run, and compares the
 * whole table, yield and failure list line by line.
 */
#include "gang/gang_summary.h"

#include <gtest/gtest.h>

namespace korvex {
namespace {

TEST(GangSummary, ATableInColumnsTheYieldAndEachFailureWithItsReason) {
  std::vector<SlotResult> results(3);
  // The duration is in milliseconds: 12300 is shown as 12.3 s.
  results[0] = {"1", "/dev/ttyUSB0", "Korvex715Car", "uPD70F3746x", true, true, "", 12300, "0x00000010"};
  results[1] = {
      "2",   "/dev/ttyUSB1", "Korvex715Car", "uPD70F3746x", false, true, "the operation failed: 操作超时！",
      10100, "0x00000011"};
  // The empty device name becomes a dash. The second flag, false here, turns FAILED into "not
  // run", but the slot still counts in the yield: 1 of 3 gives 33%.
  results[2] = {"3", "/dev/ttyUSB2", "", "uPD70F3746x", false, false, "/dev/ttyUSB2: no such device",
                0,   "0x00000012"};
  const std::vector<std::string> lines = SummaryLines(results, 12400, "0x00000013");
  const std::vector<std::string> expected = {
      "slot  port          device        chip         result   duration  serial number",
      "1     /dev/ttyUSB0  Korvex715Car  uPD70F3746x  ok       12.3 s    0x00000010",
      "2     /dev/ttyUSB1  Korvex715Car  uPD70F3746x  FAILED   10.1 s    0x00000011",
      "3     /dev/ttyUSB2  -             uPD70F3746x  not run  0.0 s     0x00000012",
      "yield 1/3 (33%) in 12.4 s",
      "next serial number 0x00000013",
      "failed: slot 2 (/dev/ttyUSB1): the operation failed: 操作超时！",
      "failed: slot 3 (/dev/ttyUSB2): /dev/ttyUSB2: no such device",
  };
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(Yield(results).succeeded, 1u);
}

}  // namespace
}  // namespace korvex
