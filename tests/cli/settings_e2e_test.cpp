// korvex715car-cli settings: what an operator set, shown without a programmer.
#include <gtest/gtest.h>

#include "processes.h"

namespace korvex::e2e {
namespace {

const std::string kCli = Program("src/cli/korvex715car-cli");

TEST(SettingsCommand, PrintsTheGatheredFieldsAndBothParameterBlocks) {
  TempDir dir;
  const RunResult r = RunProgram(
      {kCli, "settings", "--chip", "R5F64514xFD", "--reset=pulse", "--power-off", "off"}, {"LC_ALL=C"}, dir);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("chip: R5F64514xFD\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  rangeStartPage                 62464  0xF400\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  resetPowerFlags                   18  0x12\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("parameter block, normal frame mode (48 bytes):\n  0000: 00 03"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("parameter block, extended frame mode (96 bytes):\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n  0050: "), std::string::npos) << r.out;
}

TEST(SettingsCommand, ExitCodesTellUsageErrorsFromBadSettings) {
  TempDir dir;
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* err;
  };
  const Case cases[] = {
      {{"settings"}, 2, "settings: --chip NAME or --project FILE is needed (see --help)\n"},
      {{"settings", "--chip", "uPD70F3746x", "--bogus", "1"},
       2,
       "settings: unknown option '--bogus' (see --help)\n"},
      {{"settings", "--chip", "uPD70F3746x", "--vdd-time", "5"},
       2,
       "settings: --vdd-time: 5 is outside 30..2000\n"},
      {{"settings", "--chip", "uPD70F3746x", "--serial", "on", "--serial-address", "12G"},
       1,
       "序列号或地址数据含非法字符！\nsettings: a setting does not gather (see the message)\n"},
      {{"settings", "--chip", "uPD70F3746x", "--help"}, 0, ""},
  };
  for (const Case& k : cases) {
    std::vector<std::string> args = {kCli};
    args.insert(args.end(), k.args.begin(), k.args.end());
    const RunResult r = RunProgram(args, {}, dir);
    EXPECT_EQ(r.exitCode, k.exitCode) << k.args.back() << r.err;
    EXPECT_EQ(r.err, k.err) << k.args.back();
  }
}

}  // namespace
}  // namespace korvex::e2e
