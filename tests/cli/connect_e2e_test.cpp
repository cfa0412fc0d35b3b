// korvex715car-cli connect and ports against a simulated programmer process on a pty.
#include <gtest/gtest.h>

#include <regex>

#include "processes.h"

namespace korvex::e2e {
namespace {

const std::string kCli = Program("src/cli/korvex715car-cli");
const char* const kSearchLine = "> 查找设备............\n";

struct ConnectCase {
  const char* name;
  std::vector<std::string> simOptions;
  int exitCode;
  const char* foundName;  // nullptr: not found
  const char* frameMode;
  const char* reason = "";  // why not, PORT standing for the port
};

void PrintTo(const ConnectCase& c, std::ostream* os) { *os << c.name; }

class ConnectToSim : public ::testing::TestWithParam<ConnectCase> {
 protected:
  TempDir dir;
};

TEST_P(ConnectToSim, ReportsWhatTheProgrammerAnswered) {
  const ConnectCase& c = GetParam();
  SimProcess sim(dir, c.simOptions);
  ASSERT_TRUE(sim.Ready());
  // In the C locale the stamp is "yyyy-MM-dd HH:mm:ss" whatever the machine is set to; the
  // formats of other locales are the clock's own tests' business.
  const RunResult r = RunProgram({kCli, "connect"}, {"KORVEX_PORTS=" + sim.Link(), "LC_ALL=C.UTF-8"}, dir);
  EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
  EXPECT_EQ(r.out.rfind(kSearchLine, 0), 0u) << r.out;
  if (c.foundName) {
    const std::regex found(std::string(kSearchLine) +
                           "> \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d 找到设备：" + c.foundName +
                           "!\nframe mode: " + c.frameMode + "\n");
    EXPECT_TRUE(std::regex_match(r.out, found)) << r.out;
  } else {
    std::string reason = c.reason;
    reason.replace(reason.find("PORT"), 4, sim.Link());
    // The search line, then one line that says why.
    const std::string why = "未找到设备：" + reason + "\n";
    EXPECT_TRUE(r.out.ends_with(why) && r.out.find('\n') == r.out.rfind("\n> ")) << r.out;
    EXPECT_NE(r.err.find(reason), std::string::npos) << r.err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sim, ConnectToSim,
    ::testing::Values(ConnectCase{"Default", {}, 0, "Korvex715Car", "extended"},
                      ConnectCase{
                          "SecondName", {"--device-name", "Korvex715CAR"}, 0, "Korvex715CAR", "extended"},
                      ConnectCase{"OlderVersion", {"--version-char", "2"}, 0, "Korvex715Car", "normal"},
                      ConnectCase{"NoiseBeforeReply", {"--noise"}, 0, "Korvex715Car", "extended"},
                      ConnectCase{"PacedLine", {"--line-rate"}, 0, "Korvex715Car", "extended"},
                      ConnectCase{"ForeignName",
                                  {"--device-name", "Korvex715"},
                                  3,
                                  nullptr,
                                  nullptr,
                                  "PORT answered as another device: \"Korvex715\""},
                      ConnectCase{"CorruptReply",
                                  {"--corrupt-reply", "1"},
                                  3,
                                  nullptr,
                                  nullptr,
                                  "no programmer answered on PORT within 2 s"},
                      ConnectCase{"Silent",
                                  {"--silent-after", "0"},
                                  3,
                                  nullptr,
                                  nullptr,
                                  "no programmer answered on PORT within 2 s"}),
    [](const auto& info) { return std::string(info.param.name); });

class CliWithoutProgrammer : public ::testing::Test {
 protected:
  TempDir dir;
};

TEST_F(CliWithoutProgrammer, ConnectSaysWhyAndFails) {
  const std::string gone = (dir.Path() / "ttyVCP0").string();
  const RunResult r = RunProgram({kCli, "connect"}, {"KORVEX_PORTS=" + gone}, dir);
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_NE(r.err.find("no programmer port found"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(gone + ": no such device"), std::string::npos) << r.err;
}

TEST_F(CliWithoutProgrammer, ExplicitPortThatIsNotThere) {
  const std::string gone = (dir.Path() / "ttyVCP3").string();
  const RunResult r = RunProgram({kCli, "connect", "--port", gone}, {"KORVEX_PORTS="}, dir);
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_NE(r.err.find(gone + ": no such device"), std::string::npos) << r.err;
}

TEST_F(CliWithoutProgrammer, UsageErrorsAndHelp) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* needle;
  };
  const Case cases[] = {
      {{"connect", "--help"}, 0, "usage: korvex715car-cli connect [options]"},
      {{"ports", "--help"}, 0, "usage: korvex715car-cli ports"},
      {{"connect", "--baud", "9600"}, 2, "unknown option '--baud'"},
      {{"connect", "--port"}, 2, "option '--port' needs a value"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{kCli};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult r = RunProgram(args, {}, dir);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.needle;
    EXPECT_NE((r.out + r.err).find(c.needle), std::string::npos) << r.out << r.err;
  }
}

TEST(ConnectWithPort, ChosenPortNeedsNoEnvironment) {
  TempDir dir;
  SimProcess sim(dir, {});
  ASSERT_TRUE(sim.Ready());
  const RunResult r = RunProgram({kCli, "connect", "--port", sim.Link()}, {"KORVEX_PORTS="}, dir);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("找到设备：Korvex715Car!"), std::string::npos) << r.out;
}

TEST(PortsCommand, ListsTheSimAndNamesWhatItLeftOut) {
  TempDir dir;
  SimProcess sim(dir, {});
  ASSERT_TRUE(sim.Ready());
  const std::string gone = (dir.Path() / "ttyVCP9").string();
  const RunResult r = RunProgram({Program("src/cli/korvex715car-cli"), "ports"},
                                 {"KORVEX_PORTS=" + gone + ":" + sim.Link()}, dir);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, sim.Link() + "\n");
  EXPECT_NE(r.err.find("left out " + gone + ": no such device"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace korvex::e2e
