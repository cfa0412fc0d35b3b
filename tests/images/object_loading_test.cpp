#include "images/object_loading.h"

#include <gtest/gtest.h>

#include "image_fixture.h"
#include "images/image_reports.h"

namespace korvex {
namespace {

using Loading = testing::ImageFixture;
using Lines = std::vector<std::string>;

const std::string kDashes45(45, '-');
// ":0500000048454C4C4F87": "HELLO" at 0; the end-of-file record.
const std::string kHelloHex = ":0500000048454C4C4F87\r\n:00000001FF\r\n";

TEST_F(Loading, CancelledDialogDoesNothing) {
  V850Chip(256);
  unit.images.MainFlash()[0] = 0x12;
  FileOpenBtnClick(ctx);
  LoadDataFlashClick(ctx);
  LoadE2Data1Click(ctx);
  EXPECT_EQ(log.Count(), 0u);
  EXPECT_EQ(state.fileLoaded, 0);
  EXPECT_EQ(unit.images.MainFlash()[0], 0x12) << "not even cleared";
  ASSERT_EQ(dialogs.openRequests.size(), 3u);
  EXPECT_EQ(dialogs.openRequests[0].defaultExt, "*.BIN");
  EXPECT_EQ(dialogs.openRequests[0].filter.substr(0, 23), "All Files (*.*)|*.*|All");
  EXPECT_NE(dialogs.openRequests[0].filter.find("*.S?"
                                                "?)|*.Hex;*.Bin;*.S19;*.S28;*.MOT"),
            std::string::npos);
}

// The data flash and E2 loads have dialogs of their own, titled for the area; they start in
// the main file's folder and offer no name, while the main load offers its last file again.
TEST_F(Loading, AreaDialogsAreTitledForTheAreaAndStartBesideTheMainFile) {
  R32CChip(768);
  LoadDataFlashClick(ctx);
  EXPECT_EQ(dialogs.openRequests.back().title, "加载Data Flash 数据文件");
  EXPECT_EQ(dialogs.openRequests.back().directory, "") << "no main file yet";

  const std::string main = dir.Write("car.mot", "S804000000FB\n");
  WillOpen(main);
  FileOpenBtnClick(ctx);
  WillOpen(dir.Write("df.bin", "D"));
  LoadDataFlashClick(ctx);
  LoadDataFlashClick(ctx);
  LoadE2Data1Click(ctx);
  FileOpenBtnClick(ctx);
  ASSERT_EQ(dialogs.openRequests.size(), 6u);
  const std::string folder = main.substr(0, main.rfind('/'));
  const char* titles[] = {"加载Data Flash 数据文件", "加载Data Flash 数据文件", "加载E2 Data 数据文件"};
  for (size_t i = 0; i < std::size(titles); ++i) {
    const FileDialogRequest& request = dialogs.openRequests[2 + i];
    EXPECT_EQ(request.title, titles[i]) << i;
    EXPECT_EQ(request.fileName, "") << i << ": not the main file's name, nor the last one chosen";
    EXPECT_EQ(request.directory, folder) << i;
    EXPECT_EQ(request.filter, dialogs.openRequests[1].filter) << i;
  }
  EXPECT_EQ(dialogs.openRequests[5].title, "");
  EXPECT_EQ(dialogs.openRequests[5].fileName, main);
}

TEST_F(Loading, MainFlashHexFileV850) {
  V850Chip(256, 0x94, 32, 32);
  const std::string file = dir.Write("car.hex", kHelloHex);
  files.modified[file] = 1570889002;
  WillOpen(file);
  params.chipAdditiveSum = 0x1234;
  std::fill_n(unit.images.DataFlash().begin(), 0x20000, 0x33);  // a data flash file loaded before
  unit.images.MainFlash()[0x200000] = 0x33;
  FileOpenBtnClick(ctx);

  ASSERT_GE(log.Count(), 2u);
  EXPECT_EQ(log.Lines()[0], "> 加载目标文件\"" + file + "\"！ 2019-10-12,14:03:22");
  EXPECT_EQ(log.Lines()[1], kDashes45);
  EXPECT_EQ(log.Lines()[2].rfind("> 目标芯片CRC32 CheckSum = 0x", 0), 0u);
  EXPECT_TRUE(Logged("> 目标文件尾地址 = 0x000004."));
  EXPECT_TRUE(Logged("> Data Flash 累加校验和 = 0x8000."));  // 32 KiB of 0xFF
  EXPECT_EQ(state.fileLoaded, 1);
  EXPECT_EQ(controls.FileInfoEdit.text, file);
  EXPECT_EQ(controls.ProductEdit.text, "car.hex");
  EXPECT_EQ(controls.DateEdit.text, "@1570889002");
  EXPECT_EQ(params.flashStartAddress, 0u);
  EXPECT_EQ(params.flashEndAddress, 0x3FFFFu);
  EXPECT_EQ(unit.descriptors.fileStartAddress, 0);
  EXPECT_EQ(unit.descriptors.fileEndAddress, 4);
  EXPECT_EQ(unit.HexViewer.DataRows(), 16384u);
  EXPECT_EQ(unit.HexViewer.Cell(0, 17), "HELLO...........");
  // The first 2 MiB of main flash (the largest chip) and the whole data flash are cleared.
  EXPECT_EQ(unit.images.MainFlash()[0x1FFFFF], 0xFF);
  EXPECT_EQ(unit.images.MainFlash()[0x200000], 0x33);
  EXPECT_EQ(unit.images.DataFlash()[0xFFFF], 0xFF);
  EXPECT_EQ(unit.images.DataFlash()[0x1FFFF], 0xFF);
  EXPECT_EQ(effectiveSizeRuns, 1) << "chip type 0x94";
  EXPECT_EQ(idCodeRuns, 0);
}

TEST_F(Loading, ExtensionsOfMainFlashFiles) {
  V850Chip(256, 0xB0);
  const struct {
    const char* name;
    std::string contents;
    bool loads;
  } cases[] = {
      {"app", "HELLO", true},  // no extension: binary
      {"app.BIN", "HELLO", true},
      {"app.Hex", kHelloHex, true},
      {"app.s19", "S108000048454C4C4F83\nS9030000FC\n", true},
      {"app.MOT", "S108000048454C4C4F83\nS9030000FC\n", true},
      {"app.S28", "HELLO", false},
      {"app.hexa", kHelloHex, false},
      {"app.txt", "HELLO", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    WillOpen(dir.Write(c.name, c.contents));
    FileOpenBtnClick(ctx);
    EXPECT_EQ(state.fileLoaded, c.loads ? 1 : 0);
    if (c.loads) {
      EXPECT_EQ(unit.images.MainFlash()[4], 'O');
      EXPECT_EQ(unit.descriptors.fileEndAddress, 4);
    } else {
      EXPECT_EQ(LogFrom(1), (Lines{kDashes45, kInvalidFormatLine}));
    }
    EXPECT_EQ(effectiveSizeRuns, 0) << "chip type 0xB0 has no effective size";
  }
}

// An unknown extension clears the images but leaves ranges, sums and grids as they were.
TEST_F(Loading, RejectedFileLeavesRangesAndGrids) {
  V850Chip(256);
  WillOpen(dir.Write("a.hex", kHelloHex));
  FileOpenBtnClick(ctx);
  const ImageDescriptors before = unit.descriptors;
  const uint32_t revision = unit.HexViewer.Revision();
  const std::vector<std::string> panels = controls.StatusBar1.panels;
  WillOpen(dir.Write("b.S28", "x"));
  FileOpenBtnClick(ctx);
  EXPECT_EQ(unit.descriptors.fileEndAddress, before.fileEndAddress);
  EXPECT_EQ(unit.HexViewer.Revision(), revision);
  EXPECT_EQ(controls.StatusBar1.panels, panels);
  EXPECT_EQ(unit.images.MainFlash()[0], 0xFF);
  EXPECT_EQ(controls.ProductEdit.text, "b.S28");
}

// A file that is not read whole names its fault and line, and is not taken as loaded.
TEST_F(Loading, DamagedMainFlashFileIsRefused) {
  V850Chip(256);
  const struct {
    const char* name;
    std::string contents;
    std::string error;
  } cases[] = {
      {"bad sum.hex", ":0500000048454C4C4F87\n:0500050048454C4C4F80\n:00000001FF\n",
       ">读文件错误：第2行校验和错误！"},
      {"cut.hex", ":0500000048454C4C4F87\n:05000500", ">读文件错误：第2行记录长度错误！"},
      {"no end.s19", "S108000048454C4C4F83\n", ">读文件错误：文件在第1行后中断，缺少结束记录！"},
      {"digit.mot", "S108000048454C4C4G83\nS9030000FC\n", ">读文件错误：第1行有无效的十六进制字符！"},
      {"empty.bin", "", ">读文件错误：文件为空！"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    WillOpen(dir.Write(c.name, c.contents));
    FileOpenBtnClick(ctx);
    EXPECT_EQ(LogFrom(1), (Lines{kDashes45, c.error}));
    EXPECT_EQ(log.Severities().back(), LogSeverity::Failure);
    EXPECT_EQ(state.fileLoaded, 0);
  }
  log.Clear();
  WillOpen(dir.Path("missing.hex"));
  FileOpenBtnClick(ctx);
  EXPECT_EQ(log.Lines().back(), ">读文件错误：无法打开文件！");
  EXPECT_EQ(state.fileLoaded, 0);
  EXPECT_EQ(controls.DateEdit.text, "");
}

TEST_F(Loading, BytesOutsideTheImageAreCounted) {
  V850Chip(256);
  // "HELLO" at 0 and 8 bytes at 0x400000, a data flash address past the 4 MiB image.
  WillOpen(dir.Write("both.hex",
                     ":0500000048454C4C4F87\n:020000040040BA\n:080000000102030405060708D4\n:00000001FF\n"));
  FileOpenBtnClick(ctx);
  EXPECT_EQ(state.fileLoaded, 1);
  EXPECT_EQ(log.Lines()[2], "> 警告：文件中有8字节数据超出缓冲区范围，未加载！");
  EXPECT_EQ(unit.descriptors.fileEndAddress, 4);
}

// On a 768 KB chip a file covering the chip fills offsets 0x40000..0xFFFFF; below stays 0xFF.
TEST_F(Loading, MainFlashFilesR32C) {
  R32CChip(768);
  // "HELLO" at 0xFFF40000 and "HELLO" at 0xFFFFFFF0.
  const std::string hex =
      ":02000004FFF407\n:0500000048454C4C4F87\n:02000004FFFFFC\n:05FFF00048454C4C4F98\n:00000001FF\n";
  WillOpen(dir.Write("r.hex", hex));
  FileOpenBtnClick(ctx);
  ASSERT_EQ(state.fileLoaded, 1);
  const std::span<const uint8_t> image = unit.images.MainFlash();
  EXPECT_EQ(image[0x40000], 'H');
  EXPECT_EQ(image[0xFFFF0], 'H');
  EXPECT_EQ(CountOf(image.first(0x40000), 0xFF), 0x40000u);
  EXPECT_EQ(static_cast<uint32_t>(unit.descriptors.fileStartAddress), 0xFFF40000u);
  EXPECT_EQ(static_cast<uint32_t>(unit.descriptors.fileEndAddress), 0xFFFFFFF4u);
  EXPECT_EQ(params.flashStartAddress, 0xFFF40000u);
  EXPECT_EQ(unit.HexViewer.Cell(0, 0), "0xFFF40000");
  EXPECT_EQ(unit.HexViewer.Cell(0, 17), "HELLO...........");
  EXPECT_EQ(idCodeRuns, 1);
  EXPECT_TRUE(Logged("> 目标Flash首地址 = 0xFFF40000."));
  EXPECT_TRUE(Logged("> Data Flash 累加校验和 = 0xE000."));  // 8 KiB of 0xFF
  EXPECT_TRUE(Logged("> E2 Data Flash 累加校验和 = 0xE000."));
  EXPECT_TRUE(controls.E2xViewer.visible);

  // A binary file goes to the chip's flash start, so it loads back where it was saved from.
  WillOpen(dir.Write("r.bin", "HELLO"));
  FileOpenBtnClick(ctx);
  EXPECT_EQ(image.subspan(0x40000, 5)[4], 'O');
  EXPECT_EQ(image[0], 0xFF);
  EXPECT_EQ(static_cast<uint32_t>(unit.descriptors.fileStartAddress), 0xFFF40000u);
  EXPECT_EQ(static_cast<uint32_t>(unit.descriptors.fileEndAddress), 0xFFF40004u);
  EXPECT_TRUE(Logged("> 目标文件尾地址 = 0xFFF40004."));
}

// Only the 1 MiB window holds M16C/R32C main flash: the data flash records of a combined file,
// and a binary file longer than the chip, are not loaded and the log says how much was left.
TEST_F(Loading, MainFlashFilesR32CKeepToTheWindow) {
  R32CChip(768);
  // "HELLO" at 0xFFF40000, "ABCDE" at the data flash address 0x60000.
  WillOpen(dir.Write("combined.mot", "S30AFFF4000048454C4C4F8E\nS2090600004142434445A1\nS70500000000FA\n"));
  FileOpenBtnClick(ctx);
  ASSERT_EQ(state.fileLoaded, 1);
  const std::span<const uint8_t> image = unit.images.MainFlash();
  EXPECT_EQ(image[0x40004], 'O');
  EXPECT_EQ(CountOf(image.subspan(0x100000, 0x100000), 0xFF), 0x100000u) << "nothing past the window";
  EXPECT_EQ(log.Lines()[2], "> 警告：文件中有5字节数据超出缓冲区范围，未加载！");
  EXPECT_EQ(log.Severities()[2], LogSeverity::Warning);
  EXPECT_TRUE(Logged("> 目标文件首地址 = 0xFFF40000."));
  EXPECT_TRUE(Logged("> 目标文件尾地址 = 0xFFF40004."));
  EXPECT_TRUE(Logged("> 目标文件累加校验和 = 0x0174."));  // H E L L O

  WillOpen(dir.Write("long.bin", std::string(0xC0000 + 3, 'B')));
  FileOpenBtnClick(ctx);
  EXPECT_EQ(image[0xFFFFF], 'B');
  EXPECT_EQ(image[0x100000], 0xFF);
  EXPECT_TRUE(Logged("> 警告：文件中有3字节数据超出缓冲区范围，未加载！"));
  EXPECT_EQ(static_cast<uint32_t>(unit.descriptors.fileEndAddress), 0xFFFFFFFFu);
}

TEST_F(Loading, DataFlashFilesV850) {
  V850Chip(256, 0x94, 128, 128, 0x400000);
  std::fill_n(unit.images.DataFlash().begin(), 0x20000, 0x33);
  // An extent of 128 KB: a data flash load clears all of it, so no byte of an earlier file stays.
  WillOpen(dir.Write("df.hexa", ":020000040040BA\n:0500100048454C4C4F77\n:00000001FF\n"));
  LoadDataFlashClick(ctx);
  const std::span<const uint8_t> df = unit.images.DataFlash();
  EXPECT_EQ(df[0x10], 'H');
  EXPECT_EQ(df[0], 0xFF);
  EXPECT_EQ(df[0xFFFF], 0xFF);
  EXPECT_EQ(df[0x10000], 0xFF);
  EXPECT_EQ(df[0x1FFFF], 0xFF);
  // The file's name as the E2 load logs it, then its sums.
  EXPECT_EQ(log.Lines()[0], "> 加载Data Flash数据文件\"" + dir.Path("df.hexa") + "\"！ 2019-10-12,14:03:22");
  EXPECT_EQ(log.Lines()[1], std::string(49, '-'));
  EXPECT_EQ(log.Lines()[2].rfind("> Data Flash 累加校验和 = 0x", 0), 0u);
  EXPECT_EQ(unit.EepViewer.DataRows(), 128u * 64);
  EXPECT_EQ(state.fileLoaded, 0) << "data flash loads leave the flag alone";

  // An unknown extension: the message, and the refresh all the same.
  log.Clear();
  WillOpen(dir.Write("df.S28", "x"));
  LoadDataFlashClick(ctx);
  EXPECT_EQ(log.Lines()[2], kInvalidFormatLine);
  EXPECT_EQ(log.Severities()[2], LogSeverity::Failure);
  EXPECT_EQ(log.Count(), 6u);
}

// An M16C/R32C data flash file with base 0x60000 also fills the E2 image from 0x62000.
TEST_F(Loading, DataFlashFileR32CFillsTheE2Image) {
  R32CChip(768);
  WillOpen(dir.Write("df.mot", "S2090600004142434445A1\nS209062000414243444581\nS804000000FB\n"));
  LoadDataFlashClick(ctx);
  EXPECT_EQ(unit.images.DataFlash()[0], 'A');
  EXPECT_EQ(unit.images.E2()[0], 'A');
  // 0x014F for the five bytes, 0xFF for each of the other 8187 bytes of the E2 area.
  EXPECT_TRUE(Logged("> E2 Data Flash 累加校验和 = 0xDC54."));
}

TEST_F(Loading, E2Files) {
  R32CChip(768);
  std::fill_n(unit.images.DataFlash().begin(), 0x20000, 0x33);
  WillOpen(dir.Write("e2", std::string(0x2000, 'E')));
  LoadE2Data1Click(ctx);
  const std::span<const uint8_t> df = unit.images.DataFlash();
  EXPECT_EQ(log.Lines()[0], "> 加载E2数据文件\"" + dir.Path("e2") + "\"！ 2019-10-12,14:03:22");
  EXPECT_EQ(log.Lines()[1], std::string(49, '-'));
  EXPECT_EQ(df[0x1FFF], 0x33) << "the data flash stays";
  EXPECT_EQ(df[0x2000], 'E');
  EXPECT_EQ(df[0x4000], 0xFF) << "57,344 bytes from the E2 image cleared";
  EXPECT_EQ(df[0xFFFF], 0xFF);
  EXPECT_EQ(df[0x10000], 0x33);
  EXPECT_EQ(unit.E2xViewer.Cell(0, 17), "EEEEEEEEEEEEEEEE");

  // A damaged E2 file: its fault, then the refresh.
  log.Clear();
  WillOpen(dir.Write("e2.hex", ":0500000048454C4C4F88\n:00000001FF\n"));
  LoadE2Data1Click(ctx);
  EXPECT_EQ(LogFrom(2),
            (Lines{">读文件错误：第1行校验和错误！", "> E2 Data Flash 累加校验和 = 0xE000.", ""}));
}

// A data flash or E2 file that cannot be used leaves its area not loaded until one loads whole.
TEST_F(Loading, AnAreaIsNotLoadedAfterItsFileFailed) {
  const std::string damaged = dir.Write("d.hex", ":0500000048454C4C4F88\n:00000001FF\n");
  const std::string unknown = dir.Write("d.txt", "HELLO");
  const std::string good = dir.Write("d.bin", "HELLO");
  const struct {
    const char* name;
    bool r32c;
    void (*load)(ImageContext&);
    uint8_t WorkbenchState::*failed;
    uint8_t WorkbenchState::*alsoFailed;  // the other area a failed file may have written
  } cases[] = {
      {"V850 data flash", false, LoadDataFlashClick, &WorkbenchState::dataFlashLoadFailed, nullptr},
      {"R32C data flash", true, LoadDataFlashClick, &WorkbenchState::dataFlashLoadFailed,
       &WorkbenchState::e2LoadFailed},
      {"E2", true, LoadE2Data1Click, &WorkbenchState::e2LoadFailed, nullptr},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    state.dataFlashLoadFailed = state.e2LoadFailed = 0;
    if (k.r32c)
      R32CChip(768);
    else
      V850Chip(256, 0x97, 32, 32);
    for (const std::string& file : {damaged, unknown}) {
      log.Clear();
      WillOpen(file);
      k.load(ctx);
      EXPECT_EQ(state.*k.failed, 1) << file;
      if (k.alsoFailed) {
        EXPECT_EQ(state.*k.alsoFailed, 1);
      }
      EXPECT_TRUE(Logged(">读文件错误：第1行校验和错误！") || Logged(kInvalidFormatLine)) << file;
      WillOpen(good);
      k.load(ctx);
      EXPECT_EQ(state.*k.failed, 0) << "a file that loads whole makes it loaded again";
    }
  }
}

TEST_F(Loading, PopupLoadsThePageShown) {
  R32CChip(768);
  const std::string file = dir.Write("x.bin", "Z");
  WillOpen(file);
  const struct {
    int page;
    const char* firstLine;
  } cases[] = {
      {kPageMainFlash, "> 加载目标文件"},
      {kPageDataFlash, "> 加载Data Flash数据文件"},
      {kPageE2, "> 加载E2数据文件"},
      {kPageChipSet, "> 加载E2数据文件"},
  };
  for (const auto& c : cases) {
    log.Clear();
    LoadDataFlashCmdClick(ctx, c.page);
    ASSERT_GT(log.Count(), 0u);
    EXPECT_EQ(log.Lines()[0].rfind(c.firstLine, 0), 0u) << c.page << ": " << log.Lines()[0];
  }
}

}  // namespace
}  // namespace korvex
