// Device operations as the operator runs them: a headless workbench, the in-process simulated
// programmer with its chip, and the replies delivered in small chunks as a line would.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "fakes/temp_dir.h"
#include "workbench/sim_station.h"
#include "workbench/workbench_fixture.h"

namespace korvex {
namespace {

class OperationsStory : public ::testing::Test, protected SimStation {
 protected:
  testing::TempDir dir;

  // The window is shown with the simulated programmer on the only port.
  void Start(FirmwareOptions options = {}) {
    StartStation(std::move(options));
    ASSERT_EQ(wb->state.deviceConnected, 1);
  }

  void Choose(const std::string& name) { ChooseChip(*wb, dialogs, name); }

  void Load(const Handler& entry, const std::string& name, const std::vector<uint8_t>& bytes) {
    dialogs.openAnswer = {true, dir.Write(name, bytes), 1};
    korvex::Run(entry);
  }

  // Runs `command` and delivers replies until the programmer has nothing more to say.
  void Operate(const Handler& command) {
    korvex::Run(command);
    while (line->DeliverPending(1000)) {
    }
  }

  static std::vector<uint8_t> RandomBytes(size_t n, unsigned seed) {
    std::mt19937 generator(seed);
    std::vector<uint8_t> bytes(n);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(generator());
    return bytes;
  }

  // The log without dates: time-stamped lines lose their "> DATE TIME " prefix.
  std::vector<std::string> Texts() const {
    const std::string stamp = "> " + clock.date + " " + clock.time + " ";
    std::vector<std::string> texts;
    for (const std::string& l : wb->log.Lines())
      texts.push_back(l.starts_with(stamp) ? l.substr(stamp.size()) : l);
    return texts;
  }
  bool Logged(const std::string& text) const { return std::ranges::count(Texts(), text) > 0; }
  bool EndedWell() const {
    const ProgressBar& bar = wb->controls.ProgBarX;
    return !wb->state.busy && bar.foreColor == BarColor::Blue && bar.progress == bar.maxValue;
  }
  std::span<const uint8_t> Chip(sim::Area area) const { return firmware->Chip()->Bytes(area); }
};

TEST_F(OperationsStory, AutomaticRunOnTheLargestChipThatIsNotBlankThenReadBack) {
  FirmwareOptions options;
  options.freshChip.fillSeed = 7;
  Start(options);
  Choose("uPD70F3426x");  // 2048 KB
  const std::vector<uint8_t> file = RandomBytes(2048 * 1024, 1);
  Load(wb->controls.SpdBtnOpen.onClick, "app.bin", file);
  wb->log.Clear();

  Operate(wb->controls.SpdBtnAuto.onClick);
  EXPECT_TRUE(EndedWell());
  const std::vector<std::string> expected = {"> 自动编程开始......",         "> 芯片查空......",
                                             "芯片Main Flash数据区不为空！", "开始芯片擦除......",
                                             "擦除芯片操作成功！",           "开始Mian Flash数据编程......",
                                             "Main Flash编程操作成功！",     "开始Mian Flash数据校验......",
                                             "Mian Flash数据校验成功！"};
  EXPECT_EQ(Texts(), expected);
  EXPECT_EQ(clock.sleeps.back(), 150);
  EXPECT_TRUE(std::ranges::equal(Chip(sim::Area::MainFlash), file));

  std::span<uint8_t> image = wb->images.images.MainFlash();
  std::fill(image.begin(), image.end(), 0);
  wb->state.fileLoaded = 0;
  Operate(wb->controls.SpdBtnRdMain.onClick);
  EXPECT_TRUE(EndedWell());
  EXPECT_TRUE(Logged("读取芯片Main Flash数据成功！"));
  EXPECT_TRUE(std::equal(file.begin(), file.end(), image.begin()));
  EXPECT_EQ(wb->state.fileLoaded, 1);
}

// A read-back that does not complete changes nothing of the image: the file stays whole, still
// loaded, and the next run programs the file, not half file, half chip.
TEST_F(OperationsStory, AReadBackThatDoesNotCompleteLeavesTheLoadedFileAsItWas) {
  const struct {
    const char* fault;
    void (*inject)(FirmwareOptions&);
    int ticks;  // of silence after the replies
  } cases[] = {
      {"programmer lost", [](FirmwareOptions& o) { o.hangupAfter = 10; }, 0},
      {"error code",
       [](FirmwareOptions& o) {
         o.errorCodes = {{kCmdReadMain, 40, 0x1D}};
       },
       0},
      {"silence", [](FirmwareOptions& o) { o.silentAfter = 12; }, 1000},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.fault);
    FirmwareOptions options;
    options.freshChip.fillSeed = 5;  // the chip differs from the file
    k.inject(options);
    Start(options);
    Choose("uPD70F3426x");
    const std::vector<uint8_t> file = RandomBytes(256 * 1024, 9);
    Load(wb->controls.SpdBtnOpen.onClick, "app.bin", file);
    const std::vector<uint8_t> before(wb->images.images.MainFlash().begin(),
                                      wb->images.images.MainFlash().end());
    Operate(wb->controls.SpdBtnRdMain.onClick);
    for (int tick = 0; tick < k.ticks; ++tick) wb->link.Timer1Timer();
    EXPECT_EQ(wb->state.busy, 0);
    EXPECT_FALSE(Logged("读取芯片Main Flash数据成功！"));
    EXPECT_TRUE(std::ranges::equal(wb->images.images.MainFlash(), before)) << "the image changed";
    EXPECT_EQ(wb->state.fileLoaded, 1);
  }
}

TEST_F(OperationsStory, ProgrammingAChipThatWasNotErasedFailsItsVerify) {
  FirmwareOptions options;
  options.freshChip.fillSeed = 3;
  Start(options);
  Choose("uPD70F3426x");
  Load(wb->controls.SpdBtnOpen.onClick, "app.bin", RandomBytes(2048 * 1024, 2));
  Operate(wb->controls.SpdBtnProg.onClick);
  EXPECT_TRUE(EndedWell()) << "the programmer accepts every block";
  dialogs.messages.clear();
  Operate(wb->controls.SpdBtnVerify.onClick);
  EXPECT_EQ(dialogs.messages, (decltype(dialogs.messages){{MessageKind::Error, "数据编程校验错误!"}}));
  EXPECT_EQ(wb->controls.ProgBarX.foreColor, BarColor::Red);
}

TEST_F(OperationsStory, BlockModeProgramsOnlyTheChosenBlocks) {
  Start();
  Choose("uPD70F3426x");  // 4096-byte blocks
  const std::vector<uint8_t> file = RandomBytes(64 * 1024, 4);
  Load(wb->controls.SpdBtnOpen.onClick, "app.bin", file);
  Controls& c = wb->controls;
  SetChecked(c, c.RadioBtnBLK, true);
  SetValue(c.SpinEditBlkED, 3);
  SetValue(c.SpinEditBlkSR, 2);
  Operate(c.SpdBtnProg.onClick);
  EXPECT_TRUE(EndedWell());
  EXPECT_TRUE(Logged("当前块编程操作成功！"));
  const std::span<const uint8_t> chip = Chip(sim::Area::MainFlash);
  EXPECT_TRUE(std::equal(file.begin() + 2 * 4096, file.begin() + 4 * 4096, chip.begin() + 2 * 4096));
  EXPECT_TRUE(std::all_of(chip.begin(), chip.begin() + 2 * 4096, [](uint8_t b) { return b == 0xFF; }));
  EXPECT_TRUE(std::all_of(chip.begin() + 4 * 4096, chip.end(), [](uint8_t b) { return b == 0xFF; }));

  Operate(c.SpdBtnVerify.onClick);
  EXPECT_TRUE(Logged("当前块数据校验成功！"));
}

TEST_F(OperationsStory, E2DataRoundTripsOnAnM16CChip) {
  Start();
  Choose("R5F64514xFD");
  const std::vector<uint8_t> e2 = RandomBytes(8192, 5);
  Load(wb->controls.LoadE2Data1.onClick, "e2.bin", e2);
  Operate(wb->controls.E2Program1.onClick);
  EXPECT_TRUE(EndedWell());
  EXPECT_TRUE(Logged("E2 Data Page = 8"));
  EXPECT_TRUE(std::ranges::equal(Chip(sim::Area::E2), e2));

  std::span<uint8_t> image = wb->images.images.E2();
  std::fill(image.begin(), image.end(), 0);
  Operate(wb->controls.SpdBtnRdE2x.onClick);
  EXPECT_TRUE(EndedWell());
  EXPECT_TRUE(std::equal(e2.begin(), e2.end(), image.begin()));
  EXPECT_EQ(wb->images.E2xViewer.DataRows(), 512u);
}

TEST_F(OperationsStory, DownloadPutsTheImagesIntoTheProgrammersMemory) {
  const struct {
    const char* chip;
    size_t dataFlashBytes;
  } cases[] = {{"uPD70F3426x", 0}, {"uPD70F3558x", 64 * 1024}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chip);
    Start();
    Choose(c.chip);
    const std::vector<uint8_t> main = RandomBytes(2048 * 1024, 6);
    Load(wb->controls.SpdBtnOpen.onClick, "app.bin", main);
    const std::vector<uint8_t> dataFlash = RandomBytes(c.dataFlashBytes, 7);
    if (c.dataFlashBytes) Load(wb->controls.LoadDataFlash.onClick, "df.bin", dataFlash);
    wb->log.Clear();
    Operate(wb->controls.Download1.onClick);
    EXPECT_TRUE(EndedWell());
    EXPECT_EQ(Logged("Data Flash 数据下载成功！"), c.dataFlashBytes != 0);
    EXPECT_TRUE(Logged("主程序数据下载成功！"));
    const sim::ProgrammerMemory& programmer = firmware->Programmer();
    ASSERT_TRUE(programmer.Configured());
    EXPECT_TRUE(std::ranges::equal(programmer.MainFlash(), main));
    EXPECT_TRUE(std::ranges::equal(programmer.DataFlash().first(c.dataFlashBytes), dataFlash));
  }
}

TEST_F(OperationsStory, ChipInformationAndChecksum) {
  FirmwareOptions options;
  options.freshChip.security = 0x7B;  // write-protected
  Start(options);
  Choose("uPD70F3426x");
  Operate(wb->controls.SpdBtnRdChipInfo.onClick);
  EXPECT_TRUE(EndedWell());
  EXPECT_TRUE(Logged("Chip Flash Size is  : 2048KB"));
  EXPECT_TRUE(Logged("芯片已被写保护！"));

  Operate(wb->controls.CheckSum1.onClick);
  EXPECT_TRUE(EndedWell());
  EXPECT_TRUE(Logged("读取当前芯片数据校验和为: 0x0000.")) << "an erased chip sums to 0 modulo 2^16";
}

TEST_F(OperationsStory, ASilentProgrammerTimesOutAfterTenSeconds) {
  FirmwareOptions options;
  options.silentAfter = 1;  // the probe only
  Start(options);
  Choose("uPD70F3426x");
  Operate(wb->controls.SpdBtnBlankChk.onClick);
  for (int tick = 1; tick < 1000; ++tick) wb->link.Timer1Timer();
  EXPECT_EQ(wb->state.busy, 1);
  wb->link.Timer1Timer();
  EXPECT_EQ(wb->log.Lines().back(), "> 操作超时！");
  EXPECT_EQ(wb->controls.ProgBarX.foreColor, BarColor::Red);
  EXPECT_EQ(wb->state.busy, 0);
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(OperationsStory, AnErrorCodeShowsItsText) {
  FirmwareOptions options;
  options.errorCodes = {{0x93, 0x03, 0x1D}};
  Start(options);
  Choose("uPD70F3426x");
  Operate(wb->controls.SpdBtnErase.onClick);
  EXPECT_EQ(dialogs.messages, (decltype(dialogs.messages){{MessageKind::Error, "擦除芯片错误!"}}));
  EXPECT_EQ(Texts().back(), "擦除芯片错误!");
  EXPECT_EQ(wb->controls.ProgBarX.foreColor, BarColor::Red);
}

TEST_F(OperationsStory, AHangUpMidTransferEndsRedAndTheListLosesThePort) {
  FirmwareOptions options;
  options.hangupAfter = 10;  // the probe and nine blocks
  Start(options);
  Choose("uPD70F3426x");
  Load(wb->controls.SpdBtnOpen.onClick, "app.bin", RandomBytes(4096, 8));
  Operate(wb->controls.SpdBtnProg.onClick);
  EXPECT_EQ(wb->state.busy, 0);
  EXPECT_EQ(wb->state.deviceConnected, 0);
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(wb->controls.ProgBarX.progress, wb->controls.ProgBarX.maxValue) << "not left mid-way";
  EXPECT_EQ(wb->controls.ProgBarX.foreColor, BarColor::Red);
  EXPECT_EQ(wb->log.Lines().back(), "> 编程器连接已断开，操作未完成！");
  EXPECT_EQ(wb->controls.InfoPanel.caption, "Device = ??????");
  EXPECT_TRUE(wb->controls.ComboBoxCOM.items.empty());
  EXPECT_EQ(wb->controls.ComboBoxCOM.text, "请连接设备......");
}

}  // namespace
}  // namespace korvex
