// While an operation runs, the controls that would start another one, load a file, choose a chip
// or change a setting are locked, and the status bar names the operation; they come back as the
// chip left them once it ends. The in-process simulated programmer answers reply by reply.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "fakes/temp_dir.h"
#include "workbench/sim_station.h"
#include "workbench/workbench_fixture.h"

namespace korvex {
namespace {

class BusyStateStory : public ::testing::Test, protected SimStation {
 protected:
  testing::TempDir dir;

  void SetUp() override {
    StartStation({});
    ASSERT_EQ(wb->state.deviceConnected, 1);
    ChooseChip(*wb, dialogs, "uPD70F3746x");  // no data flash: its entries stay disabled
    dialogs.openAnswer = {true, dir.Write("app.bin", std::vector<uint8_t>(8192, 0x5A)), 1};
    korvex::Run(wb->controls.SpdBtnOpen.onClick);
    ASSERT_EQ(wb->state.fileLoaded, 1);
  }

  // The status texts shown while `command` runs, one per change, as the window re-reads them.
  std::vector<std::string> StatusWhileRunning(const Handler& command) {
    std::vector<std::string> shown;
    korvex::Run(command);
    do {
      wb->ShowBusyState();
      if (shown.empty() || shown.back() != wb->controls.StatusRunning.caption)
        shown.push_back(wb->controls.StatusRunning.caption);
      if (wb->state.busy) Locked();
    } while (line->DeliverPending());
    wb->ShowBusyState();
    return shown;
  }

  void Locked() {
    Controls& c = wb->controls;
    for (const Control* control : std::initializer_list<const Control*>{
             &c.SpdBtnOpen, &c.Execute1, &c.LoadDataFlashCmd, &c.DevButton, &c.BitBtnFindDev, &c.SpdBtnAuto,
             &c.AutoProg1, &c.SpdBtnProg, &c.Program1, &c.SpdBtnRdMain, &c.ReadChipSignature1, &c.E2Read1})
      EXPECT_FALSE(ShownEnabled(*control)) << "a control of the running operation is usable";
    // The chip button and every setting sit in the settings page's groups.
    for (const GroupBox* group : {&c.GroupBoxChip, &c.GroupBoxBurn, &c.GroupBoxComm})
      EXPECT_TRUE(group->lockedWhileBusy) << group->caption;
  }
};

TEST_F(BusyStateStory, TheAutomaticRunLocksTheControlsAndNamesEachStage) {
  const std::vector<std::string> shown = StatusWhileRunning(wb->controls.SpdBtnAuto.onClick);
  const std::vector<std::string> expected = {"正在执行：自动编程（芯片查空）",
                                             "正在执行：自动编程（芯片编程）",
                                             "正在执行：自动编程（芯片数据校验）", ""};
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(wb->controls.ProgBarX.foreColor, BarColor::Blue);

  // Unlocked again, each as the chip left it.
  const Controls& c = wb->controls;
  for (const Control* control :
       {static_cast<const Control*>(&c.SpdBtnOpen), static_cast<const Control*>(&c.Execute1),
        static_cast<const Control*>(&c.SpdBtnAuto), static_cast<const Control*>(&c.GroupBoxChip)})
    EXPECT_TRUE(ShownEnabled(*control));
  EXPECT_FALSE(ShownEnabled(c.SpdBtnRdData)) << "the chip has no data flash";
  EXPECT_FALSE(ShownEnabled(c.DataFlashRD1));
}

TEST_F(BusyStateStory, AnOperationAfterTheAutomaticRunIsNamedAsItself) {
  StatusWhileRunning(wb->controls.SpdBtnAuto.onClick);
  ASSERT_EQ(wb->state.automaticRun, 1) << "the flag outlives the run";
  const std::vector<std::string> expected = {"正在执行：读取芯片信息数据", ""};
  EXPECT_EQ(StatusWhileRunning(wb->controls.ReadChipSignature1.onClick), expected);
  EXPECT_EQ(StatusWhileRunning(wb->controls.SpdBtnRdMain.onClick),
            (std::vector<std::string>{"正在执行：读取Main Flash数据", ""}));
}

TEST_F(BusyStateStory, TheAutomaticRunKeyDuringARunDoesNothing) {
  korvex::Run(wb->controls.SpdBtnProg.onClick);
  ASSERT_EQ(wb->state.busy, 1);
  wb->ShowBusyState();
  const size_t lines = wb->log.Count();
  const uint8_t operation = wb->state.operationCode;
  for (char key : {' ', '\r'}) wb->FormKeyPress(key);
  EXPECT_EQ(wb->log.Count(), lines);
  EXPECT_EQ(wb->state.operationCode, operation);
  EXPECT_TRUE(dialogs.messages.empty());
  while (line->DeliverPending()) {
  }
  EXPECT_EQ(wb->state.busy, 0);
}

// What reaches the core while a run goes on (the window has these locked) is refused with a
// line: the run sends the file, the chip and the settings it started with, and ends well.
TEST_F(BusyStateStory, NothingChangesWhatARunningProgrammingSends) {
  Controls& c = wb->controls;
  const std::string second = dir.Write("second.bin", std::vector<uint8_t>(8192, 0x33));
  const std::string project = dir.Write("line.prj", std::vector<uint8_t>{'x'});
  dialogs.openAnswer = {true, second, 1};
  dialogs.chipSelect = [](ChipSelectModel&) {
    ADD_FAILURE() << "the chip selection was shown";
    return false;
  };
  korvex::Run(c.SpdBtnProg.onClick);
  ASSERT_TRUE(line->DeliverPending());
  ASSERT_EQ(wb->state.busy, 1);
  const TargetParams before = wb->params;
  dialogs.openRequests.clear();
  const uint8_t operation = wb->state.operationCode;

  constexpr const char* kFile = "> 操作进行中，不能加载文件！";
  constexpr const char* kProject = "> 操作进行中，不能加载工程文件！";
  constexpr const char* kChip = "> 操作进行中，不能选择芯片！";
  constexpr const char* kSetting = "> 操作进行中，不能更改设置！";
  const struct {
    const char* what;
    std::function<void()> act;
    const char* refusal;
  } cases[] = {
      {"加载", [&] { korvex::Run(c.SpdBtnOpen.onClick); }, kFile},
      {"menu load", [&] { korvex::Run(c.Execute1.onClick); }, kFile},
      {"data flash load", [&] { korvex::Run(c.LoadDataFlash.onClick); }, kFile},
      {"E2 load", [&] { korvex::Run(c.LoadE2Data1.onClick); }, kFile},
      {"grid load", [&] { korvex::Run(c.LoadDataFlashCmd.onClick); }, kFile},
      {"project menu", [&] { korvex::Run(c.LoadProjectFile1.onClick); }, kProject},
      {"project button", [&] { korvex::Run(c.SpeedButton1.onClick); }, kProject},
      {"project by name", [&] { EXPECT_FALSE(wb->LoadProjectFile(project)); }, kProject},
      {"chip button", [&] { korvex::Run(c.DevButton.onClick); }, kChip},
      {"chip name", [&] { korvex::Run(c.MCUNameEdit.onChange); }, kChip},
      {"interface", [&] { korvex::Run(c.RadioBtnCSIHS.onClick); }, kSetting},
      {"supply", [&] { korvex::Run(c.RadioButtonV3.onClick); }, kSetting},
      {"auto start", [&] { korvex::Run(c.EnAutoProg.onClick); }, kSetting},
      {"block mode", [&] { korvex::Run(c.RadioBtnCP.onClick); }, kSetting},
      {"option dialog", [&] { korvex::Run(c.BitBtnCfg.onClick); }, kSetting},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    k.act();
    EXPECT_EQ(wb->log.Lines().back(), k.refusal);
  }
  EXPECT_TRUE(dialogs.openRequests.empty()) << "no open dialog was shown";
  EXPECT_EQ(dialogs.optionDialogs, 0);
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_TRUE(before == wb->params) << "a target parameter changed";

  // The chip information (no busy check in the design) would abandon the run: refused as well.
  const size_t lines = wb->log.Count();
  korvex::Run(c.SpdBtnRdChipInfo.onClick);
  EXPECT_EQ(wb->log.Count(), lines);
  EXPECT_EQ(wb->state.operationCode, operation);

  while (line->DeliverPending()) {
  }
  EXPECT_TRUE(wb->log.Lines().back().ends_with("Main Flash编程操作成功！")) << wb->log.Lines().back();
  EXPECT_EQ(c.ProgBarX.foreColor, BarColor::Blue);
  const std::span<const uint8_t> chip = firmware->Chip()->Bytes(sim::Area::MainFlash);
  EXPECT_TRUE(std::all_of(chip.begin(), chip.begin() + 8192, [](uint8_t b) { return b == 0x5A; }))
      << "the chip holds the file the run started with";
  EXPECT_EQ(c.FileInfoEdit.text.find("second.bin"), std::string::npos);
}

TEST_F(BusyStateStory, ALostLineUnlocksTheControls) {
  korvex::Run(wb->controls.SpdBtnProg.onClick);
  wb->ShowBusyState();
  ASSERT_TRUE(wb->controls.SpdBtnOpen.lockedWhileBusy);
  line->HangUp();
  wb->ShowBusyState();
  EXPECT_TRUE(ShownEnabled(wb->controls.SpdBtnOpen));
  EXPECT_TRUE(ShownEnabled(wb->controls.BitBtnFindDev)) << "the operator can connect again";
  EXPECT_FALSE(wb->controls.GroupBoxComm.lockedWhileBusy);
  EXPECT_EQ(wb->controls.StatusRunning.caption, "");
}

}  // namespace
}  // namespace korvex
