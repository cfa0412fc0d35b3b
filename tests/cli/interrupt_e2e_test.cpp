// korvex715car-cli interrupted mid-operation: the log says the operation did not complete, the
// log file is written, the result names the signal and the exit code is 128 + its number.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "platform/gbk_text.h"
#include "processes.h"

namespace korvex::e2e {
namespace {

// Interrupts the running program with a signal and checks that it still ends in an orderly way.
// The simulated programmer is held at a known point, the test waits for that point, sends the
// signal and collects the exit status, and only then reads the output files. The order matters: a
// signal sent too early would not hit an operation in progress.
const std::string kCli = Program("src/cli/korvex715car-cli");

// The exit code is 128 plus the signal number, and the name serves both as the text sought in the
// result message and as the test's name.
struct Interruption {
  int signalNumber;
  int exitCode;
  const char* name;
};

class Interrupted : public ::testing::TestWithParam<Interruption> {};

TEST_P(Interrupted, TheLogSaysSoTheLogFileIsWrittenAndTheExitCodeNamesTheSignal) {
  const Interruption& p = GetParam();
  TempDir dir;
  const StalledProgrammer programmer(dir);
  ASSERT_TRUE(programmer.sim.Ready());
  // The program runs in a folder of its own, so the log file it writes there is the only one
  // LogFiles can find.
  const fs::path work = dir.Path() / "work";
  fs::create_directory(work);
  const fs::path out = dir.Path() / "cli.out", err = dir.Path() / "cli.err";
  std::vector<std::string> args = programmer.ProgramCommand(kCli);
  args.push_back("--json");
  const pid_t cli = Spawn(args, Environment({"KORVEX_PORTS="}), out, err, work);
  // Guards the kill below: a pid of 0 or -1 would send the signal to the test's own process group
  // or to every process it may signal.
  ASSERT_GT(cli, 0);
  ASSERT_TRUE(programmer.FirstFrameReached());
  ::kill(cli, p.signalNumber);
  int status = 0;
  ASSERT_EQ(::waitpid(cli, &status, 0), cli);
  // The program must catch the signal and exit by itself. Dying from it would leave no exit code
  // to compare.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
  EXPECT_EQ(WEXITSTATUS(status), p.exitCode);

  const std::string events = ReadFile(out);
  EXPECT_NE(events.find("操作被中断，未完成！"), std::string::npos) << events;
  // The search starts before the final newline, so it finds the one ahead of the last line. With a
  // single line nothing is found, and npos + 1 = 0 takes the whole text.
  const std::string last = events.substr(events.rfind('\n', events.size() - 2) + 1);
  const QJsonObject result = QJsonDocument::fromJson(QByteArray::fromStdString(last)).object();
  EXPECT_EQ(result.value("event").toString(), "result");
  EXPECT_EQ(result.value("exit_code").toInt(), p.exitCode);
  EXPECT_FALSE(result.value("ok").toBool());
  EXPECT_TRUE(result.value("message").toString().contains(p.name)) << last;
  EXPECT_TRUE(result.value("message").toString().contains("did not complete")) << last;
  EXPECT_TRUE(result.value("result").toString().startsWith("interrupted")) << "the record says so too";

  const std::vector<fs::path> logs = LogFiles(work);
  ASSERT_EQ(logs.size(), 1u);
  // The log file is in GBK, so it is converted before the UTF-8 text is sought in it.
  EXPECT_NE(GbkToUtf8(ReadFile(logs[0])).find("操作被中断，未完成！"), std::string::npos);
}

TEST(InterruptedConnect, EndsWithTheSignalsExitCode) {
  TempDir dir;
  const fs::path trace = dir.Path() / "trace.txt";
  SimProcess sim(dir, {"--trace", trace.string(), "--silent-after", "0"});  // the probe goes unanswered
  ASSERT_TRUE(sim.Ready());
  const fs::path out = dir.Path() / "cli.out", err = dir.Path() / "cli.err";
  const pid_t cli = Spawn({kCli, "connect", "-p", sim.Link()}, Environment({"KORVEX_PORTS="}), out, err);
  ASSERT_GT(cli, 0);
  ASSERT_TRUE(WaitForText(trace, "\n")) << "the probe reached the programmer";
  ::kill(cli, SIGINT);
  int status = 0;
  ASSERT_EQ(::waitpid(cli, &status, 0), cli);
  ASSERT_TRUE(WIFEXITED(status));
  // The signal may come after the 2 s wait on a slow machine: then it is the plain no-answer end.
  if (WEXITSTATUS(status) == 130)
    EXPECT_NE(ReadFile(err).find("connect: interrupted by SIGINT"), std::string::npos) << ReadFile(err);
  else
    EXPECT_EQ(WEXITSTATUS(status), 3) << ReadFile(err);
}

// SIGINT is 2 and SIGTERM is 15, which gives 128 + 2 = 130 and 128 + 15 = 143.
INSTANTIATE_TEST_SUITE_P(Signals, Interrupted,
                         ::testing::Values(Interruption{SIGINT, 130, "SIGINT"},
                                           Interruption{SIGTERM, 143, "SIGTERM"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvex::e2e
