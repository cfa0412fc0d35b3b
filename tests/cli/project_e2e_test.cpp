// A set-up saved once as a project file and run from it at a station: korvex715car-cli against
// a simulated programmer process on a pty.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "processes.h"

namespace korvex::e2e {
namespace {

const std::string kCli = Program("src/cli/korvex715car-cli");
constexpr const char* kChip = "uPD70F3716";  // 256 KB in blocks of 2048 bytes
constexpr size_t kChipBytes = 256 * 1024;
constexpr size_t kBlock = 2048;

std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 generator(seed);
  std::string bytes(n, '\0');
  for (char& b : bytes) b = static_cast<char>(generator());
  return bytes;
}

class CliProject : public ::testing::Test {
 protected:
  TempDir dir;
  const std::string project = (dir.Path() / "line3.prj").string();

  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path path = dir.Path() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  RunResult Cli(std::vector<std::string> args, const SimProcess* sim = nullptr) {
    args.insert(args.begin(), kCli);
    if (sim) args.insert(args.end(), {"--port", sim->Link()});
    return RunProgram(args, {"KORVEX_PORTS="}, dir);
  }
  // The engineer's set-up: the chip, its object file, 5 V, 12 MHz, block mode over blocks 2 to 5.
  RunResult SaveSetUp(const std::string& objectFile) {
    return Cli({"save-project", project, "--chip", kChip, "--file", objectFile, "--voltage", "5",
                "--oscillator", "12", "--mode", "block", "--start-block", "2", "--end-block", "5"});
  }
  static bool Has(const std::string& text, const std::string& needle) {
    return text.find(needle) != std::string::npos;
  }
};

// The bytes of every frame in a trace of the simulated programmer that has `command`.
std::vector<std::vector<uint8_t>> TracedFrames(const std::string& trace, uint8_t command) {
  std::vector<std::vector<uint8_t>> frames;
  for (const std::string& line : SentFrames(trace)) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < line.size(); i += 2)
      bytes.push_back(static_cast<uint8_t>(std::stoi(line.substr(i, 2), nullptr, 16)));
    if (!bytes.empty() && bytes[0] == command) frames.push_back(std::move(bytes));
  }
  return frames;
}

std::vector<uint8_t> TracedFrame(const std::string& trace, uint8_t command) {
  const auto frames = TracedFrames(trace, command);
  return frames.empty() ? std::vector<uint8_t>{} : frames.front();
}

TEST_F(CliProject, AStationProgramsTheProjectsFileOntoItsChipWithItsSettings) {
  const std::string image = RandomBytes(kChipBytes, 11);
  const std::string objectFile = Write("车身.bin", image);
  const RunResult saved = SaveSetUp(objectFile);
  ASSERT_EQ(saved.exitCode, 0) << saved.out << saved.err;
  EXPECT_TRUE(Has(saved.err, "工程文件\" " + project + "\" 已保存！")) << saved.err;
  // On the disk: 43 lines each ended by CR LF, the object file's full path in the code page.
  const std::string bytes = ReadFile(project);
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(bytes.substr(at, end - at));
  ASSERT_EQ(lines.size(), 43u) << bytes;
  EXPECT_TRUE(bytes.ends_with("End of File!\r\n"));
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 43);
  EXPECT_EQ(lines[0], ";Korvex715Car Project File V3!");
  EXPECT_EQ(lines[41], dir.Path().string() + "/\xB3\xB5\xC9\xED.bin");

  const std::string trace = (dir.Path() / "trace").string();
  SimProcess sim(dir, {"--trace", trace});
  ASSERT_TRUE(sim.Ready());
  const RunResult run = Cli({"--project", project, "auto"}, &sim);
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  for (const char* text :
       {"> ------------ Load Project File------------- ", "> 芯片 \"uPD70F3716\" 已选择！",
        "> Load Object File:", "开始块数据编程...", "当前块编程操作成功！", "当前块数据校验成功！"})
    EXPECT_TRUE(Has(run.out, text)) << text << "\n" << run.out;

  // The frames carry the project's chip and settings: header, then the parameter block.
  constexpr size_t kBlockAt = 8;
  const std::vector<uint8_t> frame = TracedFrame(ReadFile(trace), 0x95);
  ASSERT_GE(frame.size(), kBlockAt + 48);
  EXPECT_EQ(frame[3], 7);     // family code
  EXPECT_EQ(frame[4], 0x92);  // chip type code
  const uint8_t* block = frame.data() + kBlockAt;
  EXPECT_EQ(block[10] & 0xC0, 0xC0);  // interface byte: 5 V
  EXPECT_EQ(block[15], 3);            // oscillator "  12 MHz"
  EXPECT_EQ(block[24] & 0x10, 0x10);  // operation flags: block mode
  EXPECT_EQ(std::vector<uint8_t>(block + 40, block + 44),
            (std::vector<uint8_t>{2, 0, 5, 0}));  // blocks 2 to 5

  // Only the erased block range was programmed: blocks 2 to 5 are KiB 4 to 11, two 4 KiB frames.
  std::vector<uint16_t> programmed;
  for (const std::vector<uint8_t>& f : TracedFrames(ReadFile(trace), 0x95))
    programmed.push_back(static_cast<uint16_t>(f[1] | f[2] << 8));
  EXPECT_EQ(programmed, (std::vector<uint16_t>{4, 8}));

  // The chip cannot be read back (the window offers no read for it): a block-mode verify shows
  // that the range holds the project's file, a whole-chip verify that the rest was left alone.
  const RunResult verify = Cli({"--project", project, "verify"}, &sim);
  ASSERT_EQ(verify.exitCode, 0) << verify.out << verify.err;
  EXPECT_TRUE(Has(verify.out, "当前块数据校验成功！")) << "the range holds the project's file";
  EXPECT_NE(Cli({"--project", project, "verify", "--mode", "chip"}, &sim).exitCode, 0);
}

TEST_F(CliProject, ASaveCutShortLeavesThePreviousProjectFile) {
  const std::string objectFile = Write("app.bin", RandomBytes(kBlock, 13));
  ASSERT_EQ(SaveSetUp(objectFile).exitCode, 0);
  const std::string previous = ReadFile(project);
  const std::string longer = Write(std::string(200, 'a') + ".bin", RandomBytes(kBlock, 14));
  RunResult saved;
  {
    const FileSizeLimit limit(previous.size());  // the new project is longer by its file name
    saved = Cli({"save-project", project, "--chip", kChip, "--file", longer});
  }
  EXPECT_EQ(saved.exitCode, 1) << saved.out << saved.err;
  EXPECT_TRUE(Has(saved.err, "Cannot write file \"" + project + "\": File too large")) << saved.err;
  EXPECT_EQ(ReadFile(project), previous);
  EXPECT_EQ(FilesBeside(project), std::vector<std::string>{});
}

TEST_F(CliProject, AnObjectFilePathGbkCannotHoldIsNotSavedAndThePreviousProjectStays) {
  ASSERT_EQ(SaveSetUp(Write("app.bin", RandomBytes(kBlock, 15))).exitCode, 0);
  const std::string previous = ReadFile(project);
  const RunResult saved =
      Cli({"save-project", project, "--chip", kChip, "--file", Write("한글.bin", RandomBytes(kBlock, 16))});
  EXPECT_EQ(saved.exitCode, 1) << saved.out << saved.err;
  EXPECT_TRUE(Has(saved.err, "含有GBK编码以外的字符，不能保存到工程文件！")) << saved.err;
  EXPECT_EQ(ReadFile(project), previous);
}

TEST_F(CliProject, ASetUpThatCannotBeRestoredRunsNothing) {
  const std::string moved = Write("app.bin", RandomBytes(kBlock, 12));
  ASSERT_EQ(SaveSetUp(moved).exitCode, 0);
  fs::remove(moved);
  Write("other.prj", "[project]\r\n");

  const struct {
    std::vector<std::string> args;
    int exitCode;
    const char* err;
  } cases[] = {
      {{"--project", project, "auto"}, 2, "目标数据文件未发现，重新定位？Y/N! [answered no]"},
      {{"--project", (dir.Path() / "other.prj").string(), "auto"}, 2, "Not Valid Korvex715xx Project File"},
      {{"--project", (dir.Path() / "none.prj").string(), "settings"}, 2, "error: Cannot open file"},
      {{"--project"}, 2, "option '--project' needs a value"},
      {{"--project", project, "ports"}, 2, "'ports' takes no --project"},
      {{"--project", project, "chips"}, 2, "'chips' takes no --project"},
      {{"save-project", project, "--chip", kChip}, 1, "information: 未加载目标文件！"},
      {{"save-project", "--chip", kChip}, 2, "save-project: FILE is needed"},
  };
  SimProcess sim(dir, {});
  ASSERT_TRUE(sim.Ready());
  for (const auto& c : cases) {
    const RunResult r = Cli(c.args, c.args.back() == "auto" ? &sim : nullptr);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.err << "\n" << r.out << r.err;
    EXPECT_TRUE(Has(r.err, c.err)) << r.err;
    EXPECT_FALSE(Has(r.out, "> 自动编程开始")) << r.out;
  }
}

}  // namespace
}  // namespace korvex::e2e
