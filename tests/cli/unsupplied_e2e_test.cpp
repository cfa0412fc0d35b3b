// What the operator did not supply never reaches the chip: korvex715car-cli against a
// simulated programmer process on a pty, its frame trace showing what was sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "processes.h"

namespace korvex::e2e {
namespace {

const std::string kCli = Program("src/cli/korvex715car-cli");
constexpr const char* kV850E2Chip = "uPD70F3554x";  // 64 KB data flash, an extent of 128 KB
constexpr const char* kR32CChip = "R5F64514xFD";    // 768 KB in blocks of 32 KiB, 8 KiB E2

class Unsupplied : public ::testing::Test {
 protected:
  TempDir dir;
  const std::string trace = (dir.Path() / "trace").string();

  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path path = dir.Path() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  RunResult Cli(const SimProcess& sim, std::vector<std::string> args) {
    args.insert(args.begin(), kCli);
    args.insert(args.end(), {"--port", sim.Link()});
    return RunProgram(args, {"KORVEX_PORTS="}, dir);
  }
  // The frames the programmer decoded since the last call, one hex line each.
  std::vector<std::string> NewFrames() {
    const std::vector<std::string> lines = SentFrames(ReadFile(trace));
    std::vector<std::string> fresh(lines.begin() + static_cast<std::ptrdiff_t>(seen_), lines.end());
    seen_ = lines.size();
    return fresh;
  }
  // Every frame of `frames` is one of `allowed`.
  static bool OnlyThe(const std::vector<std::string>& allowed, const std::vector<std::string>& frames) {
    return std::all_of(frames.begin(), frames.end(), [&](const std::string& f) {
      return std::find(allowed.begin(), allowed.end(), f) != allowed.end();
    });
  }
  static bool Has(const std::string& text, const std::string& needle) {
    return text.find(needle) != std::string::npos;
  }

 private:
  size_t seen_ = 0;
};

TEST_F(Unsupplied, AnAreaWhoseFileCannotBeUsedIsRefusedBeforeTheFirstFrame) {
  SimProcess sim(dir, {"--trace", trace});
  ASSERT_TRUE(sim.Ready());
  const std::string main = Write("app.bin", std::string(1024, 'M'));
  // What connecting alone sends: the probe.
  ASSERT_EQ(Cli(sim, {"connect"}).exitCode, 0);
  const std::vector<std::string> probe = NewFrames();

  const std::string damaged = Write("df.hex", ":0500000048454C4C4F87\r\n:05000500");  // cut short
  const std::string unknown = Write("df.txt", "HELLO");
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"df-program", "--chip", kV850E2Chip, "--file", main, "--data-flash", damaged},
       "Data Flash数据文件未能加载"},
      {{"df-program", "--chip", kV850E2Chip, "--file", main, "--data-flash", unknown},
       "Data Flash数据文件未能加载"},
      {{"df-verify", "--chip", kV850E2Chip, "--file", main, "--data-flash", damaged},
       "Data Flash数据文件未能加载"},
      {{"download", "--chip", kV850E2Chip, "--file", main, "--data-flash", damaged},
       "Data Flash数据文件未能加载"},
      {{"download", "--chip", kV850E2Chip, "--file", main, "--data-flash", unknown},
       "Data Flash数据文件未能加载"},
      {{"e2-program", "--chip", kR32CChip, "--e2", damaged}, "E2数据文件未能加载"},
      {{"e2-program", "--chip", kR32CChip, "--e2", unknown}, "E2数据文件未能加载"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.args[0] + " " + k.args.back());
    const RunResult r = Cli(sim, k.args);
    EXPECT_NE(r.exitCode, 0) << r.out << r.err;
    // Refused by the command line before the port opens, or by the workbench before the frame.
    EXPECT_TRUE(Has(r.out + r.err, k.message) || Has(r.err, "could not be loaded")) << r.out << r.err;
    EXPECT_TRUE(Has(r.out, ">读文件错误：") || Has(r.out, "格式")) << "the reader's reason is logged\n"
                                                                   << r.out;
    EXPECT_TRUE(OnlyThe(probe, NewFrames())) << "nothing but the probe went to the programmer";
  }
}

TEST_F(Unsupplied, ASerialNumberTextThatIsNoNumberSendsNoFrame) {
  SimProcess sim(dir, {"--trace", trace});
  ASSERT_TRUE(sim.Ready());
  ASSERT_EQ(Cli(sim, {"connect"}).exitCode, 0);
  const std::vector<std::string> probe = NewFrames();
  const std::string main = Write("app.bin", std::string(1024, 'M'));
  const struct {
    const char* option;
    const char* text;
    const char* setting;
  } cases[] = {
      {"--serial-start", "0x12G4", "起始序列号"},
      {"--serial-address", "addr", "起始地址"},
      {"--serial-increment", "1.5", "增量控制"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.option);
    const RunResult r =
        Cli(sim, {"auto", "--chip", kV850E2Chip, "--file", main, "--serial", "on", k.option, k.text});
    EXPECT_NE(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(Has(r.out + r.err, k.setting + std::string(" \"") + k.text + "\"")) << r.out << r.err;
    EXPECT_TRUE(OnlyThe(probe, NewFrames()));
  }
}

TEST_F(Unsupplied, TheDataFlashBeyondASmallFileGoesOutErased) {
  SimProcess sim(dir, {});
  ASSERT_TRUE(sim.Ready());
  const std::string main = Write("app.bin", std::string(1024, 'M'));
  const std::string small = "data flash of a small file";
  ASSERT_EQ(Cli(sim, {"df-erase", "--chip", kV850E2Chip}).exitCode, 0);
  const RunResult program =
      Cli(sim, {"df-program", "--chip", kV850E2Chip, "--file", main, "--data-flash", Write("df.bin", small)});
  ASSERT_EQ(program.exitCode, 0) << program.out << program.err;

  // Programming can only clear bits: a byte sent as anything but 0xFF would read back so.
  const std::string out = (dir.Path() / "df-read.bin").string();
  const RunResult read = Cli(sim, {"df-read", out, "--chip", kV850E2Chip});
  ASSERT_EQ(read.exitCode, 0) << read.out << read.err;
  const std::string back = ReadFile(out);
  ASSERT_EQ(back.size(), 128u * 1024);
  EXPECT_EQ(back.substr(0, small.size()), small);
  EXPECT_EQ(back.find_first_not_of('\xFF', small.size()), std::string::npos)
      << "first byte not erased at " << back.find_first_not_of('\xFF', small.size());
}

// The window offers block mode for these chips only through a project file.
TEST_F(Unsupplied, AnR32CBlockRangeVerifiesAfterItIsProgrammed) {
  SimProcess sim(dir, {"--fill-random", "5"});
  ASSERT_TRUE(sim.Ready());
  std::string image(768 * 1024, '\0');
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i * 13 + i / 4096);
  const std::string file = Write("app.bin", image);
  const std::string project = (dir.Path() / "r32c.prj").string();
  ASSERT_EQ(
      RunProgram({kCli, "save-project", project, "--chip", kR32CChip, "--file", file}, {}, dir).exitCode, 0);
  // Its last lines: mode, first block, last block, object file, end.
  std::vector<std::string> lines;
  const std::string text = ReadFile(project);
  for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  ASSERT_GE(lines.size(), 5u);
  lines[lines.size() - 5] = "0F";
  lines[lines.size() - 4] = "3";
  lines[lines.size() - 3] = "5";
  std::string edited;
  for (const std::string& line : lines) edited += line + "\r\n";
  Write("r32c.prj", edited);

  const RunResult run = Cli(sim, {"--project", project, "auto"});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_TRUE(Has(run.out, "当前块数据校验成功！")) << run.out;
  const RunResult verify = Cli(sim, {"--project", project, "verify"});
  EXPECT_EQ(verify.exitCode, 0) << verify.out;
  // The block-mode program command on its own, then the verify.
  const RunResult program = Cli(sim, {"--project", project, "program"});
  ASSERT_EQ(program.exitCode, 0) << program.out << program.err;
  EXPECT_TRUE(Has(program.out, "当前块编程操作成功！")) << program.out;
  EXPECT_EQ(Cli(sim, {"--project", project, "verify"}).exitCode, 0);

  // A file that differs in one byte of the range does not verify.
  image[4 * 32768 + 100] ^= 0x01;
  Write("app.bin", image);
  const RunResult wrong = Cli(sim, {"--project", project, "verify"});
  EXPECT_NE(wrong.exitCode, 0) << wrong.out;
}

}  // namespace
}  // namespace korvex::e2e
