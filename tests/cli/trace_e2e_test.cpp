// korvex715car-cli --trace and --verbose against the simulator's own trace of the same run: the
// two traces hold the same frames and replies in the same order, and -v gives one line a frame.
#include <gtest/gtest.h>

#include <regex>

#include "processes.h"

namespace korvex::e2e {
namespace {

const std::string kCli = Program("src/cli/korvex715car-cli");

struct TraceLine {
  std::string time, direction, bytes;
};

std::vector<TraceLine> ReadTrace(const fs::path& path) {
  std::vector<TraceLine> lines;
  std::istringstream text(ReadFile(path));
  for (std::string line; std::getline(text, line);) {
    std::istringstream fields(line);
    TraceLine t;
    fields >> t.time >> t.direction >> t.bytes;
    lines.push_back(t);
  }
  return lines;
}

struct Run {
  const char* name;
  std::vector<std::string> simOptions;
  std::vector<std::string> command;
};

class Traces : public ::testing::TestWithParam<Run> {};

TEST_P(Traces, TheHostsTraceAndTheSimulatorsAgreeFrameForFrame) {
  TempDir dir;
  const fs::path app = dir.Path() / "app.bin";
  std::ofstream(app, std::ios::binary) << std::string(20000, '\x3C');
  const fs::path simTrace = dir.Path() / "sim.trace", cliTrace = dir.Path() / "cli.trace";
  std::vector<std::string> simOptions = GetParam().simOptions;
  simOptions.insert(simOptions.end(), {"--trace", simTrace.string()});
  std::vector<std::string> args = {kCli};
  for (const std::string& word : GetParam().command) args.push_back(word == "APP" ? app.string() : word);
  {
    SimProcess sim(dir, simOptions);
    ASSERT_TRUE(sim.Ready());
    args.insert(args.end(), {"-p", sim.Link(), "--trace", cliTrace.string(), "-v"});
    const RunResult run = RunProgram(args, {"KORVEX_PORTS="}, dir);
    EXPECT_NE(run.exitCode, 2) << run.err;

    const std::vector<TraceLine> host = ReadTrace(cliTrace);
    size_t sent = 0;
    for (const TraceLine& line : host) sent += line.direction == ">";
    size_t verbose = 0;
    std::istringstream err(run.err);
    for (std::string line; std::getline(err, line);) verbose += line.starts_with("frame ");
    EXPECT_EQ(verbose, sent) << "one -v line a frame\n" << run.err;
  }  // the simulator has written its trace once it stopped

  const std::vector<TraceLine> host = ReadTrace(cliTrace), programmer = ReadTrace(simTrace);
  ASSERT_GE(host.size(), 4u) << "the probe, a frame and their replies";
  ASSERT_EQ(host.size(), programmer.size());
  const std::regex time(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
  for (size_t i = 0; i < host.size(); ++i) {
    EXPECT_TRUE(std::regex_match(host[i].time, time)) << host[i].time;
    EXPECT_EQ(host[i].direction, programmer[i].direction) << "line " << i + 1;
    EXPECT_EQ(host[i].bytes, programmer[i].bytes) << "line " << i + 1;
  }
  EXPECT_EQ(host.front().bytes, "C0A3A535C0") << "the probe first, as it is sent";
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Traces,
    ::testing::Values(
        Run{"Auto", {}, {"auto", "-c", "uPD70F3746x", "-f", "APP"}},
        Run{"JunkOnTheLine", {"--noise"}, {"program", "-c", "uPD70F3746x", "-f", "APP"}},
        Run{"AFailingCode", {"--error-code", "0x95:*=28"}, {"program", "-c", "uPD70F3746x", "-f", "APP"}},
        Run{"Info", {}, {"info", "-c", "uPD70F3746x"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvex::e2e
