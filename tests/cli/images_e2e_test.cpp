// korvex715car-cli load and convert: object files through the images and the object-file
// library, as whole processes.
#include <gtest/gtest.h>

#include <fstream>

#include "processes.h"

namespace korvex::e2e {
namespace {

// Checks the load and convert commands by running the program on small object files written into a
// temporary folder. Write creates an input, RunProgram runs one command on it, and the test
// compares the exit code, the output text and, for convert, the bytes read back with ReadBytes.
// Inputs and expected outputs are spelled out with their record checksums, so changing a data byte
// means recomputing the checksum of its record. Exit code 1 stands for a file that could not be
// read or written, 2 for a wrong command line.
const std::string kCli = Program("src/cli/korvex715car-cli");
// "HELLO" at 0 and the end-of-file record.
const std::string kHelloHex = ":0500000048454C4C4F87\r\n:00000001FF\r\n";

// Binary mode keeps the bytes and the "\r\n" endings exactly as given. The stream closes at the
// end of its statement, so the program started next sees the whole file.
std::string Write(const TempDir& dir, const std::string& name, const std::string& contents) {
  const fs::path path = dir.Path() / name;
  std::ofstream(path, std::ios::binary) << contents;
  return path.string();
}

// A file that cannot be opened reads as an empty string, so a missing output shows up as a failed
// comparison.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The five bytes of "HELLO" occupy 0 to 4, hence the end address 0x000004. Their sum is 0x48 +
// 0x45 + 0x4C + 0x4C + 0x4F = 0x174. The Chinese log text must come out as UTF-8 even under the C
// locale.
TEST(LoadCommand, PrintsTheLogWithTheChecksumReport) {
  TempDir dir;
  const std::string file = Write(dir, "car.hex", kHelloHex);
  const RunResult r = RunProgram({kCli, "load", file, "--chip", "uPD70F3746x"}, {"LC_ALL=C"}, dir);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Has(r.out, "> 芯片 \"uPD70F3746x\" 已选择！ ")) << r.out;
  EXPECT_TRUE(Has(r.out, "> 加载目标文件\"" + file + "\"！ ")) << r.out;
  EXPECT_TRUE(Has(
      r.out, "> 目标Flash尾地址 = 0x0FFFFF.\n> 目标文件首地址 = 0x000000.\n> 目标文件尾地址 = 0x000004.\n"))
      << r.out;
  EXPECT_TRUE(Has(r.out, "> 目标文件累加校验和 = 0x0174.\n")) << r.out;  // H E L L O
  EXPECT_TRUE(Has(r.out, "> 有效数据空间 ＝ 8KB.\n")) << r.out;
}

TEST(LoadCommand, DataFlashAndE2FilesOfAnM16CChip) {
  TempDir dir;
  // The count 09 covers four address bytes, four data bytes and the checksum. The data "GHIJ"
  // starts at 0xFFF40000 and so ends at 0xFFF40003.
  const std::string main = Write(dir, "app.mot", "S309FFF400004748494AE1\r\nS70500000000FA\r\n");
  // The reported sum keeps 16 bits: 8192 * 0x44 = 0x88000, which is printed as 0x8000.
  const std::string dataFlash = Write(dir, "df.bin", std::string(8192, 'D'));
  // Only 16 bytes are given, and the rest of the 8192-byte area counts as 0xFF in the sum: 16 *
  // 0x45 + 8176 * 0xFF = 0x1FD460, of which 0xD460 remains.
  const std::string e2 = Write(dir, "e2", std::string(16, 'E'));
  const RunResult r = RunProgram(
      {kCli, "load", main, "--chip", "R5F64514xFD", "--data-flash", dataFlash, "--e2", e2}, {}, dir);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Has(r.out, "> 目标文件首地址 = 0xFFF40000.\n> 目标文件尾地址 = 0xFFF40003.\n")) << r.out;
  EXPECT_TRUE(Has(r.out, "> Data Flash 累加校验和 = 0x8000.\n")) << r.out;  // 8192 * 'D'
  EXPECT_TRUE(Has(r.out, "> 加载E2数据文件\"" + e2 + "\"！ ")) << r.out;
  EXPECT_TRUE(Has(r.out, "> E2 Data Flash 累加校验和 = 0xD460.\n")) << r.out;  // 16 * 'E' + 8176 * 0xFF
}

// The second record adds up to 0x17E, so its checksum would have to be 82, but it says 80. The
// message counts lines from 1 and appears in the log on stdout.
TEST(LoadCommand, DamagedFileIsRefusedWithItsLine) {
  TempDir dir;
  const std::string file =
      Write(dir, "bad.hex", ":0500000048454C4C4F87\r\n:0500050048454C4C4F80\r\n:00000001FF\r\n");
  const RunResult r = RunProgram({kCli, "load", file, "--chip", "uPD70F3746x"}, {}, dir);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(Has(r.out, ">读文件错误：第2行校验和错误！\n")) << r.out;
  EXPECT_FALSE(Has(r.out, "目标芯片CRC32")) << "no report of a file that did not load";
}

TEST(LoadCommand, UsageErrors) {
  TempDir dir;
  // A real file, so that the later cases are refused for the fault they are about and not for an
  // absent input.
  const std::string file = Write(dir, "a.bin", "x");
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"load", "--chip", "uPD70F3746x"}, "load: FILE is needed (see --help)\n"},
      {{"load", file}, "load: --chip NAME is needed (see --help)\n"},
      {{"load", file, "--chip", "nothing"}, "load: unknown chip 'nothing' (see --help)\n"},
      {{"load", file, file, "--chip", "uPD70F3746x"}, "load: unexpected word '" + file + "' (see --help)\n"},
      {{"load", file, "--chip", "uPD70F3746x", "--data-flash", file},
       "load: chip uPD70F3746x has no data flash (see --help)\n"},
      {{"load", file, "--chip", "R5F6451MxFD", "--e2", file},
       "load: chip R5F6451MxFD has no E2 area (see --help)\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {kCli};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult r = RunProgram(args, {}, dir);
    EXPECT_EQ(r.exitCode, 2) << c.args.back();
    // The whole of stderr is compared, so an additional line of output would fail the case as
    // well.
    EXPECT_EQ(r.err, c.err);
  }
}

// Each step reads what the step before it wrote, from BIN to HEX to S-record and back to BIN, so a
// loss in either direction of a format shows in the final comparison. The 70000 bytes end at
// 0x1116F, past the first 64 KiB, which forces the HEX file to carry an extended address record.
TEST(ConvertCommand, RoundTripsThroughEveryFormat) {
  TempDir dir;
  std::string bytes(70000, '\0');
  // i * 13 alone would repeat every 256 bytes. The added i >> 9 shifts the pattern every 512
  // bytes, so byte 0 is 0 and byte 512 is 1, and a misplaced block is noticed.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 13 + (i >> 9));
  const std::string bin = Write(dir, "a.bin", bytes);
  const std::string hex = (dir.Path() / "a.hex").string(), s19 = (dir.Path() / "a.s19").string();
  const std::string back = (dir.Path() / "back.bin").string();
  for (const auto& [in, out] :
       std::vector<std::pair<std::string, std::string>>{{bin, hex}, {hex, s19}, {s19, back}}) {
    const RunResult r = RunProgram({kCli, "convert", in, out}, {}, dir);
    // Stops at the first failed step, since the next one needs its output file.
    ASSERT_EQ(r.exitCode, 0) << in << " -> " << out << ": " << r.err;
    EXPECT_EQ(r.out, in + ": 0x00000000..0x0001116F (70000 bytes) written to " + out + "\n");
  }
  EXPECT_EQ(ReadBytes(back), bytes);
  EXPECT_TRUE(Has(ReadBytes(hex), ":020000040001F9\r\n"));
}

// The hole becomes two 0xFF bytes, so the HEX file holds one record of 4 + 2 + 2 = 8 data bytes
// below the upper address FFF4. The BIN file has no addresses and starts directly with "GHIJ".
TEST(ConvertCommand, KeepsHighAddressesAndFillsHoles) {
  TempDir dir;
  // "GHIJ" at 0xFFF40000 and "wx" at 0xFFF40006: a hole of two bytes between.
  const std::string s19 =
      Write(dir, "m.mot", "S309FFF400004748494AE1\r\nS307FFF40006777810\r\nS70500000000FA\r\n");
  const std::string hex = (dir.Path() / "m.hex").string(), bin = (dir.Path() / "m.bin").string();
  RunResult r = RunProgram({kCli, "convert", s19, hex}, {}, dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadBytes(hex), ":02000004FFF407\r\n:080000004748494AFFFF7778E9\r\n:00000001FF\r\n");
  r = RunProgram({kCli, "convert", hex, bin}, {}, dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadBytes(bin), "GHIJ\xFF\xFFwx");
}

// The first four cases fail on the files themselves and exit with 1 or, for the unknown extension,
// with 2. The other code 2 cases have too few or too many words.
TEST(ConvertCommand, RefusesWhatItCannotReadOrWrite) {
  TempDir dir;
  const std::string good = Write(dir, "good.hex", kHelloHex);
  const std::string cut = Write(dir, "cut.hex", ":0500000048454C4C4F87\r\n");
  const std::string far = Write(
      dir, "far.hex", ":0500000048454C4C4F87\r\n:02000004FFF407\r\n:0500000048454C4C4F87\r\n:00000001FF\r\n");
  const std::string out = (dir.Path() / "out.bin").string();
  const struct {
    std::vector<std::string> args;
    int exitCode;
    std::string err;
  } cases[] = {
      {{"convert", cut, out}, 1, "convert: " + cut + ": 文件在第1行后中断，缺少结束记录\n"},
      {{"convert", far, out},
       1,
       "convert: " + far + ": its addresses 0x00000000..0xFFF40004 span more than 64 MiB\n"},
      {{"convert", good, (dir.Path() / "no/dir/x.bin").string()},
       1,
       "convert: " + (dir.Path() / "no/dir/x.bin").string() + ": 无法创建文件：No such file or directory\n"},
      {{"convert", good, (dir.Path() / "x.txt").string()},
       2,
       "convert: " + (dir.Path() / "x.txt").string() +
           ": not a .hex, .s19, .mot or .bin file (see --help)\n"},
      {{"convert", good}, 2, "convert: OUT is needed (see --help)\n"},
      {{"convert"}, 2, "convert: IN and OUT are needed (see --help)\n"},
      {{"convert", good, out, out}, 2, "convert: unexpected word '" + out + "' (see --help)\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {kCli};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult r = RunProgram(args, {}, dir);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.err;
    EXPECT_EQ(r.err, c.err);
  }
  // Several cases name this same output path, so the one check after the loop covers them all.
  EXPECT_FALSE(fs::exists(out)) << "nothing written from a file that was refused";
}

// Needs an existing output file: after the failed write it must still hold its old contents, and
// no partial file may be left beside it. Both files are written before the limit is set, because
// the 64 KiB input is itself larger than 16 KiB.
TEST(ConvertCommand, AWriteCutShortLeavesThePreviousFile) {
  TempDir dir;
  std::string bytes(64 * 1024, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  const std::string in = Write(dir, "big.bin", bytes);
  const std::string previous = ":0500000048454C4C4F87\r\n:00000001FF\r\n";
  const std::string out = Write(dir, "out.hex", previous);
  RunResult r;
  {
    // The inner block ends the limit as soon as the program has run, ahead of the checks.
    const FileSizeLimit limit(16 * 1024);  // the HEX text of 64 KiB is near 180 KB
    r = RunProgram({kCli, "convert", in, out}, {}, dir);
  }
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "convert: " + out + ": 写入文件失败：File too large\n");
  EXPECT_EQ(ReadBytes(out), previous);
  EXPECT_EQ(FilesBeside(out), std::vector<std::string>{});
}

}  // namespace
}  // namespace korvex::e2e
