// A file is loaded, then the chip changes or an operation gathers: the chip configuration and
// the settings work on the image the file left.
#include <algorithm>
#include <numeric>

#include "fakes/temp_dir.h"
#include "images/object_loading.h"
#include "workbench/workbench_fixture.h"

namespace korvex {
namespace {

class LoadedFileStory : public WorkbenchFixture {
 protected:
  testing::TempDir dir;

  void Load(const std::string& name, const std::vector<uint8_t>& bytes) {
    dialogs.openAnswer = {true, dir.Write(name, bytes), 1};
    korvex::Run(c.SpdBtnOpen.onClick);
  }
  size_t Count(const std::string& line) const { return std::ranges::count(wb.log.Lines(), line); }
};

TEST_F(LoadedFileStory, AV850FileGetsItsEffectiveSizeAndIsReportedAgainForTheNextChip) {
  Choose("uPD70F3746x");
  std::vector<uint8_t> file(64 * 1024 + 2, 0x5A);
  Load("app.bin", file);
  ASSERT_EQ(wb.state.fileLoaded, 1);
  EXPECT_EQ(t.effectiveDataSize, 72);
  EXPECT_EQ(Count("> 有效数据空间 ＝ 72KB."), 1u);
  const size_t linesAfterLoad = wb.log.Count();

  Choose("uPD70F3464x");
  EXPECT_EQ(Count("> 有效数据空间 ＝ 72KB."), 2u);
  EXPECT_GT(wb.log.Count(), linesAfterLoad + 4);  // chip line, dashes, the sums, the size
  EXPECT_EQ(wb.images.HexViewer.DataRows(), 256u * 1024 / 16);
  EXPECT_EQ(t.effectiveBlockQuotient, 0);  // KiB over bytes, as the programmer expects it
}

TEST_F(LoadedFileStory, WithoutAFileTheChipChangeReportsNothing) {
  Choose("uPD70F3746x");
  EXPECT_EQ(wb.log.Count(), 2u);  // the chip line and its dashes
  EXPECT_EQ(wb.images.HexViewer.DataRows(), 0u);
}

TEST_F(LoadedFileStory, AnM16CFileShowsItsIdCode) {
  Choose("R5F64514xFD");
  std::vector<uint8_t> file(768 * 1024, 0xFF);
  // The binary lands at the chip's flash start, 0xFFF40000, image offset 0x40000.
  const size_t idAt = 0xFFFE8 - 0x40000;
  for (uint8_t i = 0; i < 8; ++i) file[idAt + i] = static_cast<uint8_t>(i + 1);
  Load("r32c.bin", file);
  EXPECT_EQ(c.EditKey1.text, "01");
  EXPECT_EQ(c.EditKey5.text, "05");
  EXPECT_EQ(c.EditKey7.text, "07");
  EXPECT_EQ(c.EditOFS.text, "08");
  EXPECT_EQ(t.ocdId[0], 1);
}

// The ID code of an M16C/R32C file sits where a V850E2 chip keeps its OCD-ID: it must not
// become the debugger password "写配置和Option数据" writes to the next chip.
TEST_F(LoadedFileStory, AnM16CFilesIdCodeIsNoOcdIdOfTheV850ChipChosenNext) {
  Choose("R5F64514xFD");
  std::vector<uint8_t> file(768 * 1024, 0xFF);
  for (uint8_t i = 0; i < 8; ++i) file[0xFFFE8 - 0x40000 + i] = static_cast<uint8_t>(i + 1);
  Load("r32c.bin", file);
  ASSERT_EQ(t.ocdId[0], 1);
  Choose("uPD70F3554x");
  ASSERT_TRUE(c.BitBtnCfg.visible);
  wb.optionOcdId.FormShow();
  EXPECT_EQ(wb.optionOcdId.EditOID.text, "FF FF FF FF FF FF FF FF FF FF FF FF");

  // What the operator typed for a V850 chip stays when another V850 chip is chosen.
  wb.optionOcdId.EditOID.text = "01 02 03 04 05 06 07 08 09 0A 0B 0C";
  wb.optionOcdId.BitBtn1Click();
  ASSERT_TRUE(wb.optionOcdId.closeRequested);
  Choose("uPD70F3554x");
  EXPECT_EQ(t.ocdId[11], 0x0C);
}

// A damaged file after a good one: the image holds neither, so nothing may be programmed,
// verified, downloaded or saved from it.
TEST_F(LoadedFileStory, ADamagedFileLeavesNothingToProgram) {
  Choose("uPD70F3746x");
  Load("good.bin", std::vector<uint8_t>(16, 0x5A));
  ASSERT_EQ(wb.state.fileLoaded, 1);
  const std::string cut = ":0500000048454C4C4F87\r\n:050005004845";
  Load("cut.hex", std::vector<uint8_t>(cut.begin(), cut.end()));
  EXPECT_EQ(wb.log.Lines().back(), ">读文件错误：第2行记录长度错误！");
  EXPECT_EQ(wb.state.fileLoaded, 0);

  wb.state.deviceConnected = 1;  // a programmer on the line changes nothing
  for (const Button* button : {&c.SpdBtnProg, &c.SpdBtnVerify, &c.SpdBtnAuto, &c.SpdBtnDownLoad}) {
    dialogs.messages.clear();
    korvex::Run(button->onClick);
    EXPECT_EQ(dialogs.messages, (decltype(dialogs.messages){{MessageKind::Information, "请加载目标文件！"}}))
        << button->caption;
  }
  korvex::Run(c.SaveFile1.onClick);
  EXPECT_TRUE(dialogs.saveRequests.empty());
}

// A file for the other family has no byte in the chip's flash: programming it would send an
// erased image and report success, so it counts as not loaded until a file that fits loads.
TEST_F(LoadedFileStory, AFileWithNoByteInTheChipsFlashIsNotLoaded) {
  const std::string v850File = ":0400000001020304F2\r\n:00000001FF\r\n";
  const std::string r32cFile = ":02000004FFF407\r\n:0400000001020304F2\r\n:00000001FF\r\n";
  const struct {
    const char* chip;
    const std::string& unfit;
    const std::string& fit;
  } cases[] = {
      {"R5F64514xFD", v850File, r32cFile},
      {"uPD70F3746x", r32cFile, v850File},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.chip);
    Choose(k.chip);
    Load("fit.hex", std::vector<uint8_t>(k.fit.begin(), k.fit.end()));
    ASSERT_EQ(wb.state.fileLoaded, 1);
    Load("unfit.hex", std::vector<uint8_t>(k.unfit.begin(), k.unfit.end()));
    EXPECT_EQ(wb.log.Lines().back(), kFileOutsideChipLine);
    EXPECT_EQ(wb.state.fileLoaded, 0);
    wb.state.deviceConnected = 1;
    dialogs.messages.clear();
    korvex::Run(c.SpdBtnProg.onClick);
    EXPECT_EQ(dialogs.messages, (decltype(dialogs.messages){{MessageKind::Information, "请加载目标文件！"}}));
    wb.state.deviceConnected = 0;
  }
}

// The chip chosen after the file: a file that fitted the chip before may not fit the next one.
TEST_F(LoadedFileStory, AChipTheLoadedFileHasNoByteOfUnloadsIt) {
  Choose("uPD70F3746x");
  Load("app.bin", std::vector<uint8_t>(16, 0x5A));
  ASSERT_EQ(wb.state.fileLoaded, 1);
  Choose("uPD70F3464x");
  EXPECT_EQ(wb.state.fileLoaded, 1) << "another V850 chip: the file still fits";
  Choose("R5F64514xFD");
  EXPECT_EQ(std::ranges::count(wb.log.Lines(), kFileOutsideChipLine), 1);
  EXPECT_EQ(wb.state.fileLoaded, 0);
  Choose("uPD70F3746x");
  EXPECT_EQ(wb.state.fileLoaded, 0) << "not loaded until a file that fits is loaded";
  Load("app.bin", std::vector<uint8_t>(16, 0x5A));
  EXPECT_EQ(wb.state.fileLoaded, 1);
}

TEST_F(LoadedFileStory, GatheringSumsTheChosenBlocksOfTheImage) {
  Choose("uPD70F3746x");
  std::vector<uint8_t> file(4 * 4096);
  std::iota(file.begin(), file.end(), 0);
  Load("ramp.bin", file);
  SetChecked(c, c.RadioBtnBLK, true);
  SetValue(c.SpinEditBlkED, 2);
  SetValue(c.SpinEditBlkSR, 1);
  wb.GatherSettingsForOperation();
  const uint32_t sum = std::accumulate(file.begin() + 4096, file.begin() + 3 * 4096, 0u);
  EXPECT_EQ(t.blockRangeChecksum, static_cast<uint16_t>(sum));

  // A bad serial text keeps the sum of the last good gathering.
  SetValue(c.SpinEditBlkSR, 0);
  SetText(c.GainEdit, "12G");
  wb.GatherSettingsForOperation();
  EXPECT_EQ(t.blockRangeChecksum, static_cast<uint16_t>(sum));
}

TEST_F(LoadedFileStory, ABlankTypedAnywhereStartsTheAutomaticRun) {
  wb.FormKeyPress(' ');
  EXPECT_EQ(dialogs.messages, (decltype(dialogs.messages){{MessageKind::Information, "请加载目标文件！"}}));
  Choose("uPD70F3746x");
  Load("app.bin", std::vector<uint8_t>(16, 0));
  dialogs.messages.clear();
  wb.FormKeyPress('\r');
  EXPECT_EQ(dialogs.messages, (decltype(dialogs.messages){{MessageKind::Warning, "请刷新并连接设备！"}}));
}

}  // namespace
}  // namespace korvex
