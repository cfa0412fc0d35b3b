// The device operations of korvex715car-cli against a simulated programmer process on a pty.
#include <gtest/gtest.h>

#include <poll.h>

#include <random>

#include "processes.h"

namespace korvex::e2e {
namespace {

const std::string kCli = Program("src/cli/korvex715car-cli");
constexpr const char* kLargestChip = "uPD70F3426x";  // 2048 KB, V850
constexpr const char* kE2Chip = "R5F64514xFD";       // M16C/R32C, 768 KB, 8 KiB E2

std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 generator(seed);
  std::string bytes(n, '\0');
  for (char& b : bytes) b = static_cast<char>(generator());
  return bytes;
}

class CliOperations : public ::testing::Test {
 protected:
  TempDir dir;

  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path path = dir.Path() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  RunResult Cli(const SimProcess& sim, std::vector<std::string> args, std::vector<std::string> env = {}) {
    args.insert(args.begin(), kCli);
    args.insert(args.end(), {"--port", sim.Link()});
    env.push_back("KORVEX_PORTS=");
    return RunProgram(args, env, dir);
  }
  static bool Has(const std::string& text, const std::string& needle) {
    return text.find(needle) != std::string::npos;
  }
};

TEST_F(CliOperations, QuietLeavesOnlyTheResultLine) {
  SimProcess sim(dir, {"--fill-random", "5"});
  ASSERT_TRUE(sim.Ready());
  const RunResult ok = Cli(sim, {"checksum", "-q", "-c", "uPD70F3746x"});
  EXPECT_EQ(ok.exitCode, 0);
  EXPECT_EQ(ok.out, "");
  EXPECT_EQ(ok.err, "checksum: ok\n");
  const RunResult failed = Cli(sim, {"-q", "blank", "-c", "uPD70F3746x"});
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_EQ(failed.out, "");
  EXPECT_EQ(std::count(failed.err.begin(), failed.err.end(), '\n'), 1) << failed.err;
  EXPECT_TRUE(failed.err.starts_with("blank: ")) << failed.err;
}

TEST_F(CliOperations, AutomaticRunOnANonBlankChipThenReadBack) {
  SimProcess sim(dir, {"--fill-random", "7"});
  ASSERT_TRUE(sim.Ready());
  const std::string image = RandomBytes(2048 * 1024, 1);
  const std::string file = Write("app.bin", image);

  const RunResult run = Cli(sim, {"auto", "--chip", kLargestChip, "--file", file});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  for (const char* text :
       {"> 自动编程开始......", "> 芯片查空......", "芯片Main Flash数据区不为空！", "开始芯片擦除......",
        "擦除芯片操作成功！", "开始Mian Flash数据编程......", "Main Flash编程操作成功！",
        "开始Mian Flash数据校验......", "Mian Flash数据校验成功！"})
    EXPECT_TRUE(Has(run.out, text)) << text;

  const std::string out = (dir.Path() / "read.bin").string();
  const RunResult read = Cli(sim, {"read", out, "--chip", kLargestChip});
  EXPECT_EQ(read.exitCode, 0) << read.out << read.err;
  EXPECT_TRUE(Has(read.out, "读取芯片Main Flash数据成功！"));
  EXPECT_TRUE(ReadFile(out) == image) << "the file holds the programmed range";
}

TEST_F(CliOperations, AReadBackThatCannotBeWrittenWholeLeavesThePreviousFile) {
  SimProcess sim(dir, {"--fill-random", "3"});
  ASSERT_TRUE(sim.Ready());
  const std::string out = Write("read.bin", "the read of the chip before");
  RunResult read;
  {
    // Room for a fresh records journal, not for the chip's 2 MiB.
    const FileSizeLimit limit(1024 * 1024);
    read =
        Cli(sim, {"read", out, "--chip", kLargestChip}, {"XDG_DATA_HOME=" + (dir.Path() / "data").string()});
  }
  EXPECT_EQ(read.exitCode, 1) << read.out << read.err;
  EXPECT_TRUE(Has(read.err, "read: cannot write " + out + ": File too large")) << read.err;
  EXPECT_EQ(ReadFile(out), "the read of the chip before");
  EXPECT_EQ(FilesBeside(out), std::vector<std::string>{});
}

TEST_F(CliOperations, AnM16CChipRunsTheSameFromItsWindowAndItsE2RoundTrips) {
  SimProcess sim(dir, {"--fill-random", "11"});
  ASSERT_TRUE(sim.Ready());
  const std::string image = RandomBytes(768 * 1024, 12);  // the window 0xFFF40000..0xFFFFFFFF
  const RunResult run = Cli(sim, {"auto", "--chip", kE2Chip, "--file", Write("app.bin", image)});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  for (const char* text : {"芯片Main Flash数据区不为空！", "擦除芯片操作成功！", "Main Flash编程操作成功！",
                           "Mian Flash数据校验成功！"})
    EXPECT_TRUE(Has(run.out, text)) << text;
  const std::string main = (dir.Path() / "main.bin").string();
  EXPECT_EQ(Cli(sim, {"read", main, "--chip", kE2Chip}).exitCode, 0);
  EXPECT_TRUE(ReadFile(main) == image) << "the file holds the programmed window";

  // The E2 area is not part of the main flash erase: it still holds what the tray gave.
  EXPECT_EQ(Cli(sim, {"e2-erase", "--chip", kE2Chip}).exitCode, 0);
  const std::string e2 = RandomBytes(8192, 2);
  const RunResult program = Cli(sim, {"e2-program", "--chip", kE2Chip, "--e2", Write("e2.bin", e2)});
  EXPECT_EQ(program.exitCode, 0) << program.out << program.err;
  EXPECT_TRUE(Has(program.out, "E2 Data 编程操作成功！"));

  const std::string out = (dir.Path() / "e2-read.bin").string();
  const RunResult read = Cli(sim, {"e2-read", out, "--chip", kE2Chip});
  EXPECT_EQ(read.exitCode, 0) << read.out << read.err;
  EXPECT_TRUE(Has(read.out, "读取芯片E2 Data 数据成功！"));
  EXPECT_TRUE(ReadFile(out) == e2);
}

TEST_F(CliOperations, DownloadLeavesTheImagesInTheProgrammer) {
  const fs::path dump = dir.Path() / "dump";
  fs::create_directory(dump);
  SimProcess sim(dir, {"--dump", dump.string()});
  ASSERT_TRUE(sim.Ready());
  const std::string main = RandomBytes(2048 * 1024, 3);
  const std::string dataFlash = RandomBytes(64 * 1024, 4);
  const RunResult r =
      Cli(sim, {"download", "--chip", "uPD70F3558x", "--file", Write("app.bin", main), "--data-flash",
                Write("df.bin", dataFlash), "--auto-detect", "on", "--insert-time", "1000"});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_TRUE(Has(r.out, "主程序数据下载成功！"));
  EXPECT_TRUE(Has(r.out, "Data Flash 数据下载成功！"));
  EXPECT_TRUE(ReadFile(dump / "main_flash.bin") == main);
  // The chip's data flash extent is twice its size: the file fills the first half.
  const std::string dumped = ReadFile(dump / "data_flash.bin");
  EXPECT_EQ(dumped.size(), 128u * 1024);
  EXPECT_TRUE(dumped.substr(0, dataFlash.size()) == dataFlash);
  // The configuration as the programmer read it back (frame bytes 8..263, descrambled).
  const std::string config = ReadFile(dump / "configuration.bin");
  ASSERT_EQ(config.size(), 256u);
  EXPECT_EQ(config.substr(0, 6), "KVX715");
  EXPECT_EQ(config[23 - 8], 15) << "automatic start on chip insertion";
  EXPECT_EQ(config.substr(136 - 8, 16), std::string("uPD70F3558x") + std::string(5, '\0'));
  EXPECT_EQ(config.substr(152 - 8, 8), std::string("app.bin") + '\0');
  EXPECT_EQ(config.substr(184 - 8, 3), std::string("A0") + '\0');
  EXPECT_EQ(config.substr(226 - 8, 2), std::string("\xC8\x00", 2)) << "1000 ms in units of 5 ms";
}

TEST_F(CliOperations, InfoPrintsTheChipInformationReportOfTheChipsKind) {
  const struct {
    const char* chip;
    std::vector<std::string> lines;
  } cases[] = {
      {kLargestChip,
       {"\n----------------------------------------------\n", "\nChip Name is = D70F9B07 \n",
        "\nChip Flash Size is  : 2048KB\n", "\nChip End Address is : 0x001FFFFF\n",
        "\nChip Security Set is: 0x73\n",
        "\n芯片已被读保护（不可读）！\n芯片已被写保护！\n------------------------------------------\n"}},
      {"uPD70F3548x",  // V850E2
       {"\n-------------------------------------------------\nRead Chip Silicon "
        "Signature,OCD-ID,Security,Option Byte :\n   ",
        "\nChip Name is = D70FC000 \n", "\nChip OCD-ID:=01 23 45 67 89 AB CD EF 01 23 45 67 \n",
        "\nChip Security Byte:=  73\n", "\nChip Option Byte:=  12 34 56 78\n"}},
  };
  SimProcess sim(
      dir, {"--security", "0x73", "--ocd-id", "0123456789ABCDEF01234567", "--option-bytes", "12345678"});
  ASSERT_TRUE(sim.Ready());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chip);
    const RunResult r = Cli(sim, {"info", "--chip", c.chip});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(Has(r.out, "读取芯片信息数据成功！\n"));
    for (const std::string& line : c.lines) EXPECT_TRUE(Has(r.out, line)) << line << "\n" << r.out;
  }
}

struct FailureCase {
  const char* name;
  std::vector<std::string> simOptions;
  std::vector<std::string> args;
  std::vector<std::string> out;  // in the log
  const char* err;               // on stderr
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class CliFailures : public CliOperations, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CliFailures, EndNonZeroWithTheReason) {
  const FailureCase& c = GetParam();
  SimProcess sim(dir, c.simOptions);
  ASSERT_TRUE(sim.Ready());
  std::vector<std::string> args = c.args;
  for (std::string& a : args) {
    if (a == "FILE") a = Write("app.bin", RandomBytes(8192, 5));
    // The whole chip, erased but for its last block: an erased chip differs from it there only.
    if (a == "LAST_BLOCK")
      a = Write("app.bin", std::string(2048 * 1024 - 4096, '\xFF') + RandomBytes(4096, 6));
    if (a == "OUT") a = (dir.Path() / "read.bin").string();
  }
  const RunResult r = Cli(sim, args, {"KORVEX_TIMER1_MS=1"});
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
  for (const std::string& line : c.out) EXPECT_TRUE(Has(r.out, line)) << line << "\n" << r.out;
  EXPECT_TRUE(Has(r.err, c.err)) << r.err;
  EXPECT_FALSE(fs::exists(dir.Path() / "read.bin")) << "a failed read writes no file";
}

INSTANTIATE_TEST_SUITE_P(
    Sim, CliFailures,
    ::testing::Values(
        FailureCase{"Silent",
                    {"--silent-after", "1"},
                    {"blank", "--chip", kLargestChip},
                    {"\n> 操作超时！\n"},
                    "blank: the operation failed"},
        FailureCase{"ErrorCode",
                    {"--error-code", "0x93:3=0x1D"},
                    {"erase", "--chip", kLargestChip},
                    {" 擦除芯片错误!\n"},
                    "error: 擦除芯片错误!"},
        FailureCase{"UnlistedErrorCode",
                    {"--error-code", "0x9B:*=200"},
                    {"read", "OUT", "--chip", kLargestChip},
                    {" 操作失败！错误代码: 0200\n"},
                    "error: 操作失败！错误代码: 0200"},
        FailureCase{"NotBlank",
                    {"--fill-random", "9"},
                    {"blank", "--chip", kLargestChip},
                    {" 芯片Main Flash数据区不为空！\n"},
                    "blank: the operation failed"},
        FailureCase{"NoFile", {}, {"program", "--chip", kLargestChip}, {}, "information: 请加载目标文件！"},
        FailureCase{"HangUp",
                    {"--hangup-after", "10"},
                    {"program", "--chip", kLargestChip, "--file", "FILE"},
                    {"> 芯片Main数据区编程......\n"},
                    "program: the line to the programmer was lost"},
        // The probe's reply comes again while the verify frame is in flight: it is not the
        // verify's answer.
        FailureCase{"DuplicateReply",
                    {"--duplicate-reply", "1"},
                    {"verify", "--chip", kLargestChip, "--file", "LAST_BLOCK"},
                    {"> 丢弃应答：命令0x05，等待的是命令0x93的应答\n", " 数据编程校验错误!\n"},
                    "error: 数据编程校验错误!"},
        // Replies cut short, validly framed: the chip information, the checksums, read data.
        FailureCase{"ShortChipInformation",
                    {"--short-reply", "2:30"},
                    {"info", "--chip", kLargestChip},
                    {" 数据包错误！\n"},
                    "error: 数据包错误！"},
        FailureCase{"ShortChecksum",
                    {"--short-reply", "2:11"},
                    {"checksum", "--chip", kLargestChip},
                    {" 数据包错误！\n"},
                    "error: 数据包错误！"},
        FailureCase{"ShortReadData",
                    {"--short-reply", "3:4000"},
                    {"read", "OUT", "--chip", kLargestChip},
                    {" 数据包错误！\n"},
                    "error: 数据包错误！"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliOperations, AHangUpMidTransferSaysItDidNotCompleteAndThePortIsGone) {
  SimProcess sim(dir, {"--hangup-after", "10"});  // the probe and nine blocks
  ASSERT_TRUE(sim.Ready());
  const RunResult r =
      Cli(sim, {"program", "--chip", kLargestChip, "--file", Write("app.bin", RandomBytes(65536, 6))});
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
  EXPECT_TRUE(r.out.ends_with("> 芯片Main数据区编程......\n> 编程器连接已断开，操作未完成！\n"))
      << "no result text, no timeout\n"
      << r.out;
  EXPECT_EQ(r.err, "program: the line to the programmer was lost\n");
  const RunResult ports = RunProgram({kCli, "ports"}, {"KORVEX_PORTS=" + sim.Link()}, dir);
  EXPECT_FALSE(Has(ports.out, sim.Link())) << ports.out;
}

// The blank check's reply is held past the watchdog (1 s at 1 ms ticks): that run times out. The
// next run's erase carries the same command byte, yet reports its own answer, a failing code,
// whether the late reply reaches its probe (held behind it) or waits in the line at its open.
TEST_F(CliOperations, AReplyLatePastTheWatchdogIsNotTheNextRunsAnswer) {
  SimProcess sim(dir, {"--delay-reply", "2:2500", "--error-code", "0x93:3=0x1D"});
  ASSERT_TRUE(sim.Ready());
  const RunResult blank = Cli(sim, {"blank", "--chip", kLargestChip}, {"KORVEX_TIMER1_MS=1"});
  EXPECT_EQ(blank.exitCode, 1) << blank.out << blank.err;
  EXPECT_TRUE(blank.out.ends_with("\n> 操作超时！\n")) << blank.out;
  EXPECT_FALSE(Has(blank.out, "数据区为空")) << blank.out;

  const RunResult erase = Cli(sim, {"erase", "--chip", kLargestChip}, {"KORVEX_TIMER1_MS=1"});
  EXPECT_EQ(erase.exitCode, 1) << erase.out << erase.err;
  EXPECT_TRUE(Has(erase.out, " 擦除芯片错误!\n")) << erase.out;
  EXPECT_FALSE(Has(erase.out, "擦除芯片操作成功！")) << erase.out;
  EXPECT_TRUE(Has(erase.err, "error: 擦除芯片错误!")) << erase.err;

  const RunResult again = Cli(sim, {"blank", "--chip", kLargestChip});
  EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
  EXPECT_TRUE(Has(again.out, "芯片Main Flash数据区为空！")) << again.out;
}

// Runs the CLI with its stderr on a terminal of its own; returns what that terminal showed.
std::string RunWithTerminalStderr(const std::vector<std::string>& args, const TempDir& dir, int& exitCode) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return {};
  const std::string terminal = ::ptsname(master);
  const int held = ::open(terminal.c_str(), O_RDWR | O_NOCTTY);  // keeps the master readable to the end
  const pid_t pid = Spawn(args, Environment({"KORVEX_PORTS="}), dir.Path() / "terminal.out", terminal);
  std::string shown;
  char chunk[4096];
  int status = 0;
  for (bool running = pid > 0; running;) {
    running = ::waitpid(pid, &status, WNOHANG) == 0;
    pollfd p{master, POLLIN, 0};
    while (::poll(&p, 1, running ? 20 : 0) > 0) {
      const ssize_t n = ::read(master, chunk, sizeof chunk);
      if (n <= 0) break;
      shown.append(chunk, static_cast<size_t>(n));
    }
  }
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  ::close(held);
  ::close(master);
  return shown;
}

TEST_F(CliOperations, AProgressBarWithBytesAndRateGoesToATerminalOnly) {
  SimProcess sim(dir, {});
  ASSERT_TRUE(sim.Ready());
  int exitCode = -1;
  const std::string shown =
      RunWithTerminalStderr({kCli, "program", "--port", sim.Link(), "--chip", "uPD70F3729x", "--file",
                             Write("app.bin", RandomBytes(256 * 1024, 9))},
                            dir, exitCode);
  EXPECT_EQ(exitCode, 0) << shown;
  EXPECT_TRUE(Has(shown, "\r[##############################] 100%  262144/262144 bytes  ")) << shown;
  EXPECT_TRUE(Has(shown, " KiB/s\033[K")) << shown;
  EXPECT_TRUE(shown.ends_with("\r\033[K")) << "the bar is cleared at the end";
  const std::string out = ReadFile(dir.Path() / "terminal.out");
  EXPECT_TRUE(Has(out, "Main Flash编程操作成功！"));
  EXPECT_FALSE(Has(out, "bytes  ")) << "the log file gets no bar";
}

TEST_F(CliOperations, UsageErrors) {
  const struct {
    std::vector<std::string> args;
    int exitCode;
    const char* needle;
  } cases[] = {
      {{"read"}, 2, "read: OUT is needed"},
      {{"auto", "--help"}, 0, "usage: korvex715car-cli auto [options]"},
      {{"e2-read", "--help"}, 0, "usage: korvex715car-cli e2-read [options] OUT"},
      {{"erase", "--speed", "9"}, 2, "unknown option '--speed'"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{kCli};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult r = RunProgram(args, {}, dir);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.needle;
    EXPECT_TRUE(Has(r.out + r.err, c.needle)) << r.out << r.err;
  }
}

}  // namespace
}  // namespace korvex::e2e
