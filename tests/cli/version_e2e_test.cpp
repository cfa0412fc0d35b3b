// Every program names the same version, from the project's one declaration.
#include <gtest/gtest.h>

#include "common/version.h"
#include "processes.h"

namespace korvex::e2e {
namespace {

TEST(Version, EveryProgramPrintsTheSameVersion) {
  TempDir dir;
  std::vector<std::pair<std::string, std::string>> programs = {
      {"src/cli/korvex715car-cli", "korvex715car-cli"}, {"sim/korvex715car-sim", "korvex715car-sim"}};
  if (fs::exists(Program("src/gui/korvex715car")))
    programs.emplace_back("src/gui/korvex715car", "korvex715car");
  for (const auto& [path, name] : programs)
    for (const char* option : {"--version", "-V"}) {
      if (name == "korvex715car" && std::string(option) == "-V") continue;  // the window's options are long
      const RunResult r = RunProgram({Program(path.c_str()), option}, {}, dir);
      EXPECT_EQ(r.exitCode, 0) << name;
      EXPECT_EQ(r.out, name + " " + kProgramVersionLong + "\n") << name;
    }
  EXPECT_TRUE(std::string(kProgramVersionLong).starts_with(kProgramVersion));
}

}  // namespace
}  // namespace korvex::e2e
