#include <gtest/gtest.h>

#include <algorithm>

#include "image_fixture.h"
#include "images/image_reports.h"

namespace korvex {
namespace {

using Reports = testing::ImageFixture;
using Lines = std::vector<std::string>;

const std::string kDashes45(45, '-');

// A V850 file covering 0x0..0x7FF (bytes 0x01) on a 256 KB chip: the file sum covers 2,048
// bytes, the chip sum all 262,144 of which the rest are 0xFF.
TEST_F(Reports, MainSumsV850WithAFile) {
  V850Chip(256);
  Clear(unit.images, ClearRange::MainFileMainFlash);
  std::fill_n(unit.images.MainFlash().begin(), 0x800, 0x01);
  unit.descriptors = {0, 0x7FF};
  state.fileLoaded = 1;
  ReportMainSumsV850(ctx, 0, 0x3FFFF);
  EXPECT_EQ(log.Lines(), (Lines{
                             "> 目标芯片CRC32 CheckSum = 0xE608AB35.",
                             "> 目标文件CRC32 CheckSum = 0x6F20B024.",
                             "> 目标Flash首地址 = 0x000000.",
                             "> 目标Flash尾地址 = 0x03FFFF.",
                             "> 目标文件首地址 = 0x000000.",
                             "> 目标文件尾地址 = 0x0007FF.",
                             "> 目标文件累加校验和 = 0x0800.",
                             "> 目标芯片累加校验和 = 0x1000.",
                             "> 目标芯片特殊校验和 = 0xF800.",
                             kDashes45,
                         }));
  EXPECT_EQ(controls.StatusBar1.panels, (Lines{"文件校验和：0x0800", "芯片校验和：0x1000", "联机计数器：0"}));
  EXPECT_EQ(params.chipCrc32, 0xE608AB35u);
  EXPECT_EQ(unit.sums.fileCrc32, 0x6F20B024u);
  EXPECT_EQ(params.chipAdditiveSum, 0x1000);
  EXPECT_EQ(params.chipSpecialSum, 0xF800);
}

// Read back with no file loaded: no file CRC line, and the file range becomes the chip range
// after the file sum was taken over the previous one.
TEST_F(Reports, MainSumsV850WithoutAFile) {
  V850Chip(256);
  Clear(unit.images, ClearRange::MainFileMainFlash);
  std::fill_n(unit.images.MainFlash().begin(), 0x800, 0x01);
  unit.descriptors = {0, 0};
  state.fileLoaded = 0;
  unit.sums.fileCrc32 = 0x12345678;
  ReportMainSumsV850(ctx, 0, 0x3FFFF);
  EXPECT_EQ(log.Lines()[0], "> 目标芯片CRC32 CheckSum = 0xE608AB35.");
  EXPECT_EQ(log.Lines()[1], "> 目标Flash首地址 = 0x000000.");
  EXPECT_TRUE(Logged("> 目标文件尾地址 = 0x03FFFF."));
  EXPECT_TRUE(Logged("> 目标文件累加校验和 = 0x0001."));
  EXPECT_EQ(unit.sums.fileCrc32, 0x12345678u);
  EXPECT_EQ(unit.descriptors.fileEndAddress, 0x3FFFF);
  EXPECT_EQ(log.Count(), 9u);
}

TEST_F(Reports, EmptyFileRangeSumsNothing) {
  V850Chip(256);
  Clear(unit.images, ClearRange::MainFileMainFlash);
  unit.descriptors = {0, -1};  // a file without data
  state.fileLoaded = 1;
  ReportMainSumsV850(ctx, 0, 0x3FFFF);
  EXPECT_TRUE(Logged("> 目标文件CRC32 CheckSum = 0xFFFFFFFF."));
  EXPECT_TRUE(Logged("> 目标文件累加校验和 = 0x0000."));
}

// A 768 KB chip is summed over image offsets 0x40000..0xFFFFF; addresses show all eight digits.
TEST_F(Reports, MainSumsR32C) {
  R32CChip(768);
  Clear(unit.images, ClearRange::MainFileMainFlash);
  std::fill_n(unit.images.MainFlash().begin() + 0x40000, 0x800, 0x02);
  std::fill_n(unit.images.MainFlash().begin(), 0x40000, 0x00);  // no chip address: not summed
  unit.descriptors = {static_cast<int32_t>(0xFFF40000), static_cast<int32_t>(0xFFF407FF)};
  state.fileLoaded = 1;
  params.combinedCrcWord = 0xABCD1234;
  ReportMainSumsR32C(ctx, 0xFFF40000, 0xFFFFFFFF);
  EXPECT_EQ(log.Lines(), (Lines{
                             "> 目标Flash首地址 = 0xFFF40000.",
                             "> 目标Flash尾地址 = 0xFFFFFFFF.",
                             "> 目标文件首地址 = 0xFFF40000.",
                             "> 目标文件尾地址 = 0xFFF407FF.",
                             "> 目标文件累加校验和 = 0x1000.",
                             "> 目标芯片累加校验和 = 0x1800.",
                             "> 目标芯片特殊校验和 = 0xF400.",
                             "> 目标芯片CRC16 CheckSum = 0xF8F0.",
                             kDashes45,
                         }));
  EXPECT_EQ(controls.StatusBar1.panels[0], "文件校验和：0x1000");
  EXPECT_EQ(controls.StatusBar1.panels[1], "芯片校验和：0x1800");
  EXPECT_EQ(params.combinedCrcWord, 0xF8F0u) << "only the chip CRC-16 until the next data flash refresh";

  // The data flash refresh puts its CRC-16 into the upper half.
  Clear(unit.images, ClearRange::DataFlashR32C);
  std::fill_n(unit.images.DataFlash().begin(), 16, 'D');
  log.Clear();
  RefreshDataFlashR32C(ctx);
  EXPECT_EQ(log.Lines(),
            (Lines{"> Data Flash 累加校验和 = 0xD450.", "> Data Flash CRC16 CheckSum = 0x00F8B0.", ""}));
  EXPECT_EQ(params.combinedCrcWord, 0xF8B0F8F0u);
  EXPECT_EQ(params.dataFlashAdditiveSum, 0xD450);
  EXPECT_EQ(params.dataFlashSpecialSum, 0xEDD8);
  EXPECT_EQ(unit.EepViewer.DataRows(), 512u);
  EXPECT_EQ(unit.EepViewer.Cell(0, 0), "0x00060000");
  EXPECT_EQ(unit.EepViewer.Cell(0, 17), "DDDDDDDDDDDDDDDD");
}

TEST_F(Reports, DataFlashV850OverItsExtent) {
  V850Chip(256, 0x94, 32, 32, 0x400000);
  Clear(unit.images, ClearRange::DataFlashV850);
  std::fill_n(unit.images.DataFlash().begin(), 16, 'D');
  RefreshDataFlashV850(ctx);
  EXPECT_EQ(log.Lines(),
            (Lines{"> Data Flash 累加校验和 = 0x7450.", "> Data Flash CRC32 CheckSum = 0xFBF47F92.", ""}));
  EXPECT_EQ(params.combinedCrcWord, 0xFBF47F92u);
  EXPECT_EQ(unit.EepViewer.DataRows(), 32u * 64);
  EXPECT_EQ(unit.EepViewer.Cell(1, 0), "0x00400010");

  // An extent of 0: nothing summed, the grid keeps only its header.
  params.dataFlashExtent = 0;
  log.Clear();
  RefreshDataFlashV850(ctx);
  EXPECT_EQ(log.Lines(),
            (Lines{"> Data Flash 累加校验和 = 0x0000.", "> Data Flash CRC32 CheckSum = 0xFFFFFFFF.", ""}));
  EXPECT_EQ(unit.EepViewer.DataRows(), 0u);
}

TEST_F(Reports, E2DataShowsItsGrid) {
  R32CChip(768);
  Clear(unit.images, ClearRange::E2File);
  std::fill_n(unit.images.E2().begin(), 16, 'E');
  EXPECT_FALSE(controls.E2xViewer.visible);
  RefreshE2Data(ctx);
  EXPECT_EQ(log.Lines(), (Lines{"> E2 Data Flash 累加校验和 = 0xD460.", ""}));
  EXPECT_TRUE(controls.E2xViewer.visible);
  EXPECT_EQ(unit.E2xViewer.DataRows(), 512u);
  EXPECT_EQ(unit.E2xViewer.Cell(511, 0), "0x00063FF0");
  EXPECT_EQ(unit.E2xViewer.Cell(0, 17), "EEEEEEEEEEEEEEEE");

  params.e2Size = 0;
  RefreshE2Data(ctx);
  EXPECT_EQ(unit.E2xViewer.DataRows(), 0u);
}

TEST_F(Reports, MainFlashGrids) {
  V850Chip(256);
  Clear(unit.images, ClearRange::MainFileMainFlash);
  ShowMainFlashV850(ctx, 0, 0x3FFFF);
  EXPECT_EQ(unit.HexViewer.DataRows(), 16384u);
  EXPECT_EQ(unit.HexViewer.Cell(0, 0), "0x00000000");
  EXPECT_EQ(unit.HexViewer.Cell(16383, 0), "0x0003FFF0");
  EXPECT_EQ(unit.HexViewer.Cell(0, 16), " FF");
  EXPECT_EQ(unit.HexViewer.Cell(0, 17), "................");
  // A range whose length is not a multiple of 16 still shows a whole last row.
  ShowMainFlashV850(ctx, 0x13, 0x20);
  EXPECT_EQ(unit.HexViewer.DataRows(), 1u);
  EXPECT_EQ(unit.HexViewer.Cell(0, 0), "0x00000010");

  R32CChip(768);
  unit.images.MainFlash()[0x40000] = 0x41;
  ShowMainFlashR32C(ctx, 0xFFF40000, 0xFFFFFFFF);
  EXPECT_EQ(unit.HexViewer.DataRows(), 0xC0000u / 16);
  EXPECT_EQ(unit.HexViewer.Cell(0, 0), "0xFFF40000");
  EXPECT_EQ(unit.HexViewer.Cell(0, 1), " 41");
  EXPECT_EQ(unit.HexViewer.Cell(0xC0000 / 16 - 1, 0), "0xFFFFFFF0");

  // Before a chip is configured the range is 0xFFFFFFFF..0: no rows, nothing read.
  params.flashStartAddress = 0xFFFFFFFF;
  ShowMainFlashV850(ctx, 0xFFFFFFFF, 0);
  EXPECT_EQ(unit.HexViewer.DataRows(), 0u);
}

}  // namespace
}  // namespace korvex
