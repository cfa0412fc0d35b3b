// korvex715car-cli chips, run as a script runs it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <cstdio>
#include <string>

namespace {

struct CliRun {
  std::string out;
  int status;
};

CliRun Cli(const std::string& args) {
  const std::string command = std::string(KORVEX_BINARY_DIR) + "/src/cli/korvex715car-cli " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  CliRun run{"", -1};
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

long Count(const std::string& text, const std::string& what) {
  long n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(CliChips, ListsEveryChipOnALineOfItsOwn) {
  const CliRun run = Cli("chips");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 295);
  EXPECT_EQ(Count(run.out, " family "), 295);
  EXPECT_EQ(run.out.substr(0, 32), " 0 V850xx/76Fxx    0 uPD76F0168G");

  const CliRun json = Cli("chips --json");
  EXPECT_EQ(json.status, 0);
  EXPECT_EQ(Count(json.out, "{\"series\":"), 295);
  EXPECT_EQ(Count(json.out, "\"chip\":\"uPD70F3746x\",\"family_code\":7,\"chip_type_code\":148,"), 1);
}

TEST(CliChips, OneChipByName) {
  const CliRun twice = Cli("chips uPD70F3235x");
  EXPECT_EQ(twice.status, 0);
  EXPECT_NE(twice.out.find("stands 2 times"), std::string::npos);
  EXPECT_NE(twice.out.find(" 9 V850ES/Fx2      4 uPD70F3235x"), std::string::npos);
  EXPECT_EQ(Count(twice.out, " family "), 1);

  const CliRun unknown = Cli("chips uPD70F9999");
  EXPECT_EQ(unknown.status, 1);
  EXPECT_NE(unknown.out.find("no chip 'uPD70F9999'"), std::string::npos);
}

TEST(CliChips, HelpAndBadOptions) {
  const CliRun help = Cli("chips --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: korvex715car-cli chips [options] [NAME]"), std::string::npos);
  EXPECT_EQ(Cli("chips --bogus").status, 2);
  EXPECT_EQ(Cli("chips a b").status, 2);
}

}  // namespace
