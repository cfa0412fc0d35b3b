#include "images/image_saving.h"

#include <gtest/gtest.h>

#include "image_fixture.h"

namespace korvex {
namespace {

using Saving = testing::ImageFixture;
using testing::TempDir;

TEST_F(Saving, MainFlashBeforeAnyLoadDoesNothing) {
  V850Chip(256);
  WillSave(dir.Path("a.bin"));
  FileSaveBtnClick(ctx);
  EXPECT_TRUE(dialogs.saveRequests.empty());
  EXPECT_EQ(log.Count(), 0u);
  EXPECT_EQ(unit.dialogs.SaveDialog1.defaultExt, "*.Bin");
}

// V850: the writer by the filter entry, over the chip range with addresses equal to offsets.
TEST_F(Saving, MainFlashV850ByFilterEntry) {
  V850Chip(256);
  state.fileLoaded = 1;
  std::fill_n(unit.images.MainFlash().begin(), 0x40000, 0x5A);
  const struct {
    int entry;
    const char* name;
    std::string start;  // of the file
    size_t size;
  } cases[] = {
      {1, "a.bin", "ZZZZ", 0x40000},
      {2, "a.hex", ":10000000", 0x4000 * 45 + 3 * 17 + 13},  // data records, three 04 records, the end
      {3, "a.s19", "S0", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    WillSave(dir.Path(c.name), c.entry);
    FileSaveBtnClick(ctx);
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>{"> Main Flash has been save to File \"" + dir.Path(c.name) + "\"!"});
    const std::string written = TempDir::Read(dir.Path(c.name));
    EXPECT_EQ(written.substr(0, c.start.size()), c.start);
    if (c.size) {
      EXPECT_EQ(written.size(), c.size);
    }
  }
  EXPECT_NE(TempDir::Read(dir.Path("a.hex")).find(":020000040003F7\r\n:10000000"), std::string::npos);
  EXPECT_EQ(
      dialogs.saveRequests[0].filter,
      "All Binary Files(*.BIN)|*.BIN|Intel Hex Files(*.HEX)|*.HEX|Motorola S-record Files(*.mot)|*.S19");
  EXPECT_EQ(dialogs.saveRequests[1].filterIndex, 1) << "the dialog offers the entry chosen last";
  EXPECT_EQ(dialogs.saveRequests[2].filterIndex, 2);
}

// M16C/R32C: always binary, of the chip's offsets.
TEST_F(Saving, MainFlashR32CIsAlwaysBinary) {
  R32CChip(768);
  state.fileLoaded = 1;
  unit.images.MainFlash()[0x40000] = 'F';
  unit.images.MainFlash()[0xFFFFF] = 'L';
  WillSave(dir.Path("r.hex"), 2);
  FileSaveBtnClick(ctx);
  const std::string written = TempDir::Read(dir.Path("r.hex"));
  ASSERT_EQ(written.size(), 0xC0000u);
  EXPECT_EQ(written.front(), 'F');
  EXPECT_EQ(written.back(), 'L');
}

TEST_F(Saving, DataFlashAndE2AreBinary) {
  const struct {
    bool v850;
    uint16_t extent;
    size_t size;
  } cases[] = {{true, 32, 65536}, {true, 128, 65536}, {false, 8, 8192}};
  for (const auto& c : cases) {
    if (c.v850)
      V850Chip(256, 0x94, c.extent, c.extent);
    else
      R32CChip(768);
    log.Clear();
    WillSave(dir.Path("d.hex"), 2);
    SaveDataFlashClick(ctx);
    EXPECT_EQ(TempDir::Read(dir.Path("d.hex")).size(), c.size);
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>{"> Data Flash has beem save to \"" + dir.Path("d.hex") + "\"."});
  }
  unit.images.E2()[0] = 'E';
  log.Clear();
  WillSave(dir.Path("e2.bin"));
  SaveE2Data1Click(ctx);
  const std::string e2 = TempDir::Read(dir.Path("e2.bin"));
  EXPECT_EQ(e2.size(), 8192u);
  EXPECT_EQ(e2[0], 'E');
  EXPECT_EQ(log.Lines(),
            std::vector<std::string>{"> E2 Data has beem save to \"" + dir.Path("e2.bin") + "\"."});
  EXPECT_EQ(dialogs.saveRequests[0].defaultExt, "*.bin") << "as the window created it";
}

TEST_F(Saving, FileThatCannotBeWrittenIsNotLoggedAsSaved) {
  V850Chip(256);
  state.fileLoaded = 1;
  const std::string path = dir.Path("no/such/dir/a.bin");
  WillSave(path);
  FileSaveBtnClick(ctx);
  SaveDataFlashClick(ctx);
  SaveE2Data1Click(ctx);
  EXPECT_EQ(log.Lines(), std::vector<std::string>(
                             3, ">写文件错误：无法创建文件：No such file or directory \"" + path + "\"！"));
  EXPECT_EQ(log.Severities(), std::vector<LogSeverity>(3, LogSeverity::Failure));
}

TEST_F(Saving, PopupSavesThePageShown) {
  R32CChip(768);
  state.fileLoaded = 1;
  WillSave(dir.Path("p.bin"));
  const struct {
    int page;
    size_t size;
  } cases[] = {{kPageMainFlash, 0xC0000}, {kPageDataFlash, 0x2000}, {kPageE2, 0x2000}};
  for (const auto& c : cases) {
    N6Click(ctx, c.page);
    EXPECT_EQ(TempDir::Read(dir.Path("p.bin")).size(), c.size) << c.page;
  }
  EXPECT_EQ(log.Lines()[2].rfind("> E2 Data", 0), 0u);
}

}  // namespace
}  // namespace korvex
