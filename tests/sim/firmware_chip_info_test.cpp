// The chip information reply, read by the host's own report.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "device_link/command_set.h"
#include "host_bench.h"
#include "workbench/chip_info_report.h"

namespace korvex {
namespace {

using simtest::HostBench;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsSupersetOf;

std::vector<std::string> ReadReport(HostBench& host) {
  // EXPECT rather than ASSERT, since a gtest ASSERT returns without a value and so cannot stand in
  // a function that returns one.
  EXPECT_EQ(host.Command(kCmdReadChipInfo, 0), 0);
  // As the host's continuation does: bit 7 of reply bytes 8..38 cleared first.
  std::vector<uint8_t> reply(host.link.FrameBuffer().begin(), host.link.FrameBuffer().begin() + 88);
  for (size_t i = 8; i <= 38; ++i) reply[i] &= 0x7F;
  InfoLog log;
  ReportChipInfo(reply, host.params.chipTypeCode, log);
  return log.Lines();
}

TEST(FirmwareChipInfo, V850ReportShowsSizeNameAndProtection) {
  struct Case {
    uint16_t flashKiB;
    uint8_t protection;
    std::vector<std::string> expected;
    size_t lines;
  };
  // The end address is the size in bytes minus one: 256 * 1024 - 1 = 0x3FFFF. The security value
  // has lost bit 7 in ReadReport, so 0xFF shows as 0x7F and 0xF3 as 0x73. 0xF3 has bits 2 and 3
  // clear, and each adds one line about a prohibited function, hence 9 lines instead of 7.
  const Case cases[] = {
      {256,
       0xFF,
       {"Chip Name is = D70F9001 ", "Chip Flash Size is  : 256KB", "Chip End Address is : 0x0003FFFF",
        "Chip Security Set is: 0x7F"},
       7},
      {2048,
       0xF3,
       {"Chip Flash Size is  : 2048KB", "Chip End Address is : 0x001FFFFF", "Chip Security Set is: 0x73",
        "芯片已被读保护（不可读）！", "芯片已被写保护！"},
       9},
  };
  for (const Case& c : cases) {
    HostBench host;
    host.V850(c.flashKiB, 32);
    host.params.protectionByte = c.protection;
    // The protection byte reaches the chip only with this command; the report that follows reads
    // the chip's state.
    ASSERT_EQ(host.Command(kCmdDevice, kArgWriteOption), 0);
    const std::vector<std::string> lines = ReadReport(host);
    EXPECT_THAT(lines, IsSupersetOf(c.expected));
    EXPECT_EQ(lines.size(), c.lines);
  }
}

TEST(FirmwareChipInfo, V850E2ReportShowsOcdIdSecurityAndOptionBytes) {
  HostBench host;
  host.V850(1024, 32, 0xC2);
  host.params.protectionByte = 0xDF;
  // Option words travel low byte first, so 0x3412 and 0x7856 appear in the report as 12 34 56 78.
  host.params.optionWord1 = 0x3412;
  host.params.optionWord2 = 0x7856;
  for (size_t i = 0; i < 12; ++i) host.params.ocdId[i] = static_cast<uint8_t>(0xA0 + i);
  ASSERT_EQ(host.Command(kCmdDevice, kArgWriteOption), 0);
  const std::vector<std::string> lines = ReadReport(host);
  // Must stop the test on a mismatch, because the next check steps 8 lines into the vector.
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_THAT(std::vector(lines.begin() + 8, lines.end()),
              ElementsAre("Chip Name is = D70FC201 ", "Chip OCD-ID:=A0 A1 A2 A3 A4 A5 A6 A7 A8 A9 AA AB ",
                          "Chip Security Byte:=  DF", "Chip Option Byte:=  12 34 56 78"));
}

TEST(FirmwareChipInfo, NameAndStartStateAreConfigurable) {
  FirmwareOptions options;
  options.freshChip.name = "D70F3634";
  // Bit 1 is clear, which the report words as a prohibited block erase. No option write is needed,
  // as the chip starts in this state.
  options.freshChip.security = 0xFD;
  HostBench host(options);
  EXPECT_THAT(ReadReport(host), IsSupersetOf({"Chip Name is = D70F3634 ", "芯片块擦除功能被禁止！"}));

  options.freshChip.name = "D70F4012ABCDEFGHIJ";  // longer than the V850E2 layout holds
  options.freshChip.ocdId.fill(0x11);
  HostBench e2(options);
  e2.V850(512, 32, 0xC0);
  EXPECT_THAT(ReadReport(e2), IsSupersetOf({"Chip Name is = D70F4012AB ",
                                            "Chip OCD-ID:=11 11 11 11 11 11 11 11 11 11 11 11 "}));
}

TEST(FirmwareChipInfo, NormalFrameModeWritesOnlyTheFirstOptionWord) {
  HostBench host({}, false);
  host.V850(1024, 32, 0xC0);
  host.params.optionWord1 = 0x2211;
  // This word must not reach the chip: the last two option bytes are expected to stay at FF FF,
  // while 0x2211 arrives as 11 22.
  host.params.optionWord2 = 0x4433;
  ASSERT_EQ(host.Command(kCmdDevice, kArgWriteOption), 0);
  EXPECT_THAT(ReadReport(host), Contains("Chip Option Byte:=  11 22 FF FF"));
}

}  // namespace
}  // namespace korvex
