// The man pages and shell completions the build writes from the option table: man reads each
// page without a warning, the CLI's page names every command and option, and the bash
// completion offers commands, options, chip names and object files as a shell user expects.
#include <gtest/gtest.h>

#include "cli/option_table.h"
#include "processes.h"

namespace korvex::e2e {
namespace {

const fs::path kDocs = fs::path(KORVEX_BINARY_DIR) / "docs";

// Runs `script` in bash; its stdout.
std::string Bash(const std::string& script, const TempDir& dir) {
  const RunResult run = RunProgram({"/bin/bash", "-c", script}, {}, dir);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return run.out;
}

std::string Quoted(const std::string& word) { return "'" + word + "'"; }

TEST(ManualPages, ManShowsEachPageWithoutAWarning) {
  TempDir dir;
  for (const char* page : {"korvex715car-cli.1", "korvex715car-sim.1", "korvex715car.1"}) {
    const std::string path = (kDocs / page).string();
    const RunResult shown = RunProgram({"/usr/bin/man", "--warnings", "-E", "UTF-8", "-P", "cat", "-l", path},
                                       {"MANWIDTH=100"}, dir);
    EXPECT_EQ(shown.exitCode, 0) << page << shown.err;
    EXPECT_EQ(shown.err, "") << page;
    EXPECT_NE(shown.out.find("SYNOPSIS"), std::string::npos) << page;
    EXPECT_NE(shown.out.find("--version"), std::string::npos) << page;
  }
}

TEST(ManualPages, TheCommandLinesPageNamesEveryCommandOptionAndExitCode) {
  TempDir dir;
  const RunResult shown =
      RunProgram({"/usr/bin/man", "-E", "UTF-8", "-P", "cat", "-l", (kDocs / "korvex715car-cli.1").string()},
                 {"MANWIDTH=200"}, dir);
  for (const cli::CommandSpec& command : cli::AllCommands()) {
    EXPECT_NE(shown.out.find("   " + std::string(command.name) + " [options]"), std::string::npos)
        << command.name;
    EXPECT_NE(shown.out.find("korvex715car-cli " + std::string(command.example)), std::string::npos)
        << command.name;
    for (const cli::OptionSpec* option : cli::OptionsOf(command))
      EXPECT_NE(shown.out.find(std::string(option->name)), std::string::npos) << option->name;
  }
  EXPECT_NE(shown.out.find("130 interrupted by SIGINT"), std::string::npos);
}

class BashCompletion : public ::testing::Test {
 protected:
  TempDir dir;
  // What the completion offers for the words of a command line, the last being completed.
  std::vector<std::string> Offered(const std::vector<std::string>& words) {
    std::string array = "korvex715car-cli";
    for (const std::string& w : words) array += " " + Quoted(w);
    const std::string out = Bash("source " + Quoted((kDocs / "korvex715car-cli.bash").string()) + "\ncd " +
                                     Quoted(dir.Path().string()) + "\nCOMP_WORDS=(" + array +
                                     ")\nCOMP_CWORD=" + std::to_string(words.size()) +
                                     "\n_korvex715car_cli\nprintf '%s\\n' \"${COMPREPLY[@]}\"\n",
                                 dir);
    std::vector<std::string> offered;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
      if (!line.empty()) offered.push_back(line);
    return offered;
  }
  static bool Has(const std::vector<std::string>& offered, const std::string& word) {
    return std::find(offered.begin(), offered.end(), word) != offered.end();
  }
};

TEST_F(BashCompletion, OffersCommandsOptionsAndChipNames) {
  const struct {
    std::vector<std::string> words;
    std::string offered;
  } kCases[] = {
      {{""}, "auto"},
      {{"--js"}, "--json"},
      {{"-p", "/dev/ttyUSB0", "df-r"}, "df-read"},
      {{"auto", "--chip", "uPD70F374"}, "uPD70F3746x"},
      {{"auto", "-c", "R5F6451"}, "R5F64514xFD"},
      {{"auto", "--chip", "=", "uPD70F374"}, "uPD70F3746x"},
      {{"--port", "/dev/ttyUSB0", "info", "-c", "uPD70F374"}, "uPD70F3746x"},
      {{"chips", "uPD70F374"}, "uPD70F3746x"},
      {{"auto", "--volt"}, "--voltage"},
      {{"auto", "--voltage", ""}, "3.3"},
      {{"gang", "-p", "/dev/ttyUSB0", "-p", "/dev/ttyUSB1", "aut"}, "auto"},
      {{"gang", "-p", "/dev/ttyUSB0", "auto", "-c", "uPD70F374"}, "uPD70F3746x"},
      {{"records", "--result", ""}, "failed"},
  };
  for (const auto& c : kCases) {
    const std::vector<std::string> offered = Offered(c.words);
    std::string line;
    for (const std::string& w : c.words) line += " " + w;
    EXPECT_TRUE(Has(offered, c.offered)) << "korvex715car-cli" << line << " offers no " << c.offered;
  }
  EXPECT_FALSE(Has(Offered({"auto", "--chip", "uPD70F374"}), "R5F64514xFD"));
  EXPECT_FALSE(Has(Offered({"ports", "--"}), "--chip")) << "only the command's own options";
}

TEST_F(BashCompletion, OffersTheObjectFilesTheLoadersTakeAndFolders) {
  for (const char* name : {"app.hex", "app.S19", "app.mot", "app.bin", "app.txt", "app.s28"})
    std::ofstream(dir.Path() / name) << "x";
  fs::create_directory(dir.Path() / "apps");
  const std::vector<std::string> offered = Offered({"auto", "-f", "ap"});
  for (const char* name : {"app.hex", "app.S19", "app.mot", "app.bin", "apps"})
    EXPECT_TRUE(Has(offered, name)) << name;
  for (const char* name : {"app.txt", "app.s28"}) EXPECT_FALSE(Has(offered, name)) << name;
  EXPECT_TRUE(Has(Offered({"load", "ap"}), "app.hex")) << "the positional FILE too";
  EXPECT_TRUE(Has(Offered({"read", "ap"}), "app.txt")) << "OUT takes any name";
}

TEST(ZshCompletion, NamesEveryCommandAndTheChips) {
  const std::string script = ReadFile(kDocs / "_korvex715car-cli");
  EXPECT_TRUE(script.starts_with("#compdef korvex715car-cli\n"));
  for (const cli::CommandSpec& command : cli::AllCommands())
    EXPECT_NE(script.find("'" + std::string(command.name) + ":"), std::string::npos) << command.name;
  EXPECT_NE(script.find("uPD70F3746x"), std::string::npos);
  EXPECT_NE(script.find("R5F64514xFD"), std::string::npos);
}

}  // namespace
}  // namespace korvex::e2e
