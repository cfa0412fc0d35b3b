// The window is shown, used and closed: defaults, the key preview, the information log's
// commands and the log file.
#include <algorithm>
#include <string>

#include "workbench/workbench_fixture.h"

namespace korvex {
namespace {

using fakes::FakeSerialLine;

class StartupStory : public WorkbenchFixture {
 protected:
  void AddLogLines(int n) {
    for (int i = 0; i < n; ++i) wb.log.Append("> 第" + std::to_string(i) + "行");
  }
  static constexpr const char* kLogPath = "/prog/CAR_2019_10_12_14_03_22.log";
};

TEST_F(StartupStory, ShowingTheWindowSetsTheStartDefaults) {
  EXPECT_EQ(wb.state.startupDirectory, "/prog");
  const WorkbenchState& s = wb.state;
  EXPECT_EQ(s.extendedFrameMode, 0);
  EXPECT_EQ(s.deviceConnected, 0);
  EXPECT_EQ(s.blockMode, 0);
  EXPECT_EQ(s.dataFlashPresent, 1);
  EXPECT_EQ(s.fileLoaded, 0);
  EXPECT_EQ(s.chipConfirmed, 0);

  EXPECT_EQ(t.flashSize, 128);
  EXPECT_EQ(t.blockSize, 1024);
  EXPECT_EQ(t.blockCount, 128);
  EXPECT_EQ(t.chipIndex, 0);
  EXPECT_EQ(t.chipTypeCode, 0);
  EXPECT_EQ(t.v850e2Flag | t.dataFlashModeCode | t.chipCapabilityCode | t.clockCode, 0);
  EXPECT_EQ(t.reservedByte1 | t.reservedByte2 | t.operationFlags | t.resetPowerFlags | t.interfaceByte, 0);
  EXPECT_EQ(t.oscillatorIndex, 1);
  EXPECT_EQ(t.protectionByte, 0xFF);
  EXPECT_EQ(t.familyCode, kFamilyV850);
  EXPECT_EQ(t.flashStartAddress, 0xFFFFFFFFu);
  EXPECT_EQ(t.flashEndAddress, 0u);
  EXPECT_EQ(t.flashShieldStartBlock, 0);
  EXPECT_EQ(t.flashShieldEndBlock, 127);
  for (uint8_t b : t.ocdId) EXPECT_EQ(b, 0xFF);
  EXPECT_EQ(t.optionWord1, 0xFFFF);
  EXPECT_EQ(t.optionWord2, 0xFFFF);

  EXPECT_FALSE(c.TabSheetE2.visible);
  EXPECT_FALSE(c.TabSheetEep.visible);
  EXPECT_EQ(c.SpinEditBlkSR.minValue, 0);
  EXPECT_EQ(c.SpinEditBlkED.minValue, 0);
  EXPECT_EQ(c.PageControlBurn.activePage, kPageBurn);
  EXPECT_EQ(c.ViewPage.activePage, kPageChipSet);
  EXPECT_EQ(c.ComboBoxOsc.itemIndex, 1);
  EXPECT_EQ(c.ComboBoxOsc.text, "  8  MHz");
  EXPECT_EQ(random.seeds, 1);
}

TEST_F(StartupStory, TheWindowStartsWithTheDesignedControls) {
  EXPECT_EQ(c.MCUNameEdit.text, "请选择目标MCU的型号...");
  EXPECT_EQ(c.MCUNameEdit.maxLength, 16);
  EXPECT_EQ(c.FileInfoEdit.text, "Please Load the Hex/Bin File..........");
  EXPECT_EQ(c.InfoPanel.caption, "Device = ??????");
  EXPECT_EQ(c.ComboBoxCOM.text, "请选择通讯口......");
  EXPECT_TRUE(c.RadioBtnUART.checked);
  EXPECT_TRUE(c.RadioButtonV3.checked);
  EXPECT_TRUE(c.RadioBtnCP.checked);
  EXPECT_EQ(c.RadGropClk.itemIndex, 0);
  EXPECT_EQ(c.RadioGrpRST.itemIndex, 1);
  EXPECT_TRUE(c.ChkBoxVDD.checked);
  EXPECT_EQ(c.SpinEditVddTim.value, 100);
  EXPECT_EQ(c.SpinEditRstTim.value, 5);
  EXPECT_EQ(c.SpEditInTim.value, 800);
  EXPECT_EQ(c.SpEditOfTim.maxValue, 2000);
  EXPECT_EQ(c.SpinEditNum.maxValue, 262000);
  EXPECT_FALSE(c.SpinEditBlkSR.enabled);
  EXPECT_FALSE(c.TabSheetSN.visible);
  EXPECT_FALSE(c.TabSheetSN.enabled);
  EXPECT_FALSE(c.CheckBoxBoot.visible);
  EXPECT_FALSE(c.ChkBoxDFPrg.visible);
  EXPECT_FALSE(c.SpdBtnRdData.enabled);
  EXPECT_FALSE(c.SpdBtnRdE2x.visible);
  EXPECT_FALSE(c.SpdBtnAuto.visible);
  EXPECT_TRUE(c.SpdBtnAuto.enabled);
  EXPECT_FALSE(c.E2Command1.visible);
  EXPECT_FALSE(c.WriteOption1.visible);
  EXPECT_EQ(c.StatusBar1.panels, (std::vector<std::string>{"文件校验和：", "芯片校验和：", "联机计数器：0"}));
  EXPECT_EQ(c.StatusBar1.widths, (std::vector<int>{180, 180, 120}));
}

TEST(StartupConnection, ShowingTheWindowListsThePortsAndConnectsTheLastOne) {
  FakeSerialLine line;
  fakes::FakePortScanner scanner;
  scanner.ports = {"/dev/ttyUSB1", "/dev/ttyUSB0"};
  line.present = {"/dev/ttyUSB1"};
  fakes::FakeDialogs dialogs;
  fakes::FakeClock clock;
  fakes::FakeRandom random;
  fakes::FakeFiles files;
  Workbench wb{Machine{line, scanner, dialogs, clock, random, files}};
  wb.FormShow();
  EXPECT_EQ(wb.controls.ComboBoxCOM.items, (std::vector<std::string>{"/dev/ttyUSB0", "/dev/ttyUSB1"}));
  EXPECT_EQ(line.opened, (std::vector<std::string>{"/dev/ttyUSB1"}));
  EXPECT_EQ(line.writes.size(), 1u);  // the probe
  EXPECT_EQ(wb.log.Lines().back(), "> 查找设备............");
}

TEST_F(StartupStory, ClosingWritesTheLogFileOnlyWithMoreThanSixLines) {
  for (const auto& [lines, written] : {std::pair{6, false}, std::pair{7, true}}) {
    files.files.clear();
    wb.log.Clear();
    AddLogLines(lines);
    wb.FormClose();
    EXPECT_EQ(files.Exists(kLogPath), written) << lines << " lines";
    if (written) {
      EXPECT_EQ(files.files[kLogPath], wb.log.Lines());
    }
  }
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(StartupStory, TheLogFileNameFollowsTheDateAndTimeFormats) {
  clock.date = "12/10/2019";
  clock.time = "2:03:22 PM";
  AddLogLines(7);
  wb.FormClose();
  EXPECT_TRUE(files.Exists("/prog/CAR_12_10_2019_2_03_22 PM.log"));
}

TEST_F(StartupStory, ClearingTheLogBeforeClosingWritesNoFile) {
  AddLogLines(10);
  c.ClearInformation1.onClick();
  EXPECT_EQ(wb.log.Count(), 0u);
  wb.FormClose();
  EXPECT_TRUE(files.files.empty());
}

TEST_F(StartupStory, ALogFileThatCannotBeWrittenIsReportedAndTheWindowStillCloses) {
  line.present = {"P"};
  line.Open("P");
  files.unwritable = {kLogPath};
  AddLogLines(8);
  wb.FormClose();
  EXPECT_FALSE(line.IsOpen());
  EXPECT_EQ(dialogs.messages,
            (decltype(dialogs.messages){{MessageKind::Plain, std::string("Write Log File error!\n") +
                                                                 kLogPath + ": Permission denied"}}));
}

TEST(StartupLogFolder, AStartFolderThatTakesNoFileSendsTheLogFileToTheDataFolderAndSaysSo) {
  const std::string data = "/home/operator/.local/share/korvex715car";
  struct Case {
    bool startWritable;
    std::optional<std::string> dataFolder;
    std::string logFolder;
    bool logLine;
  };
  const Case cases[] = {
      {true, data, "/", false},           // where it is writable, it stays where it belongs
      {false, data, data, true},          // a desktop launch from /
      {false, std::nullopt, "/", false},  // nowhere better: tried there, its failure shown
  };
  for (const Case& k : cases) {
    fakes::FakeSerialLine line;
    fakes::FakePortScanner scanner;
    fakes::FakeDialogs dialogs;
    fakes::FakeClock clock;
    fakes::FakeRandom random;
    fakes::FakeFiles files;
    files.currentDirectory = "/";
    if (!k.startWritable) files.unwritableFolders = {"/"};
    files.userDataFolder = k.dataFolder;
    Workbench wb{Machine{line, scanner, dialogs, clock, random, files}};
    wb.FormShow();
    EXPECT_EQ(wb.state.startupDirectory, "/");
    EXPECT_EQ(wb.state.logFolder, k.logFolder);
    const std::string said = "The start-up folder / takes no files: the log file goes to " + data;
    const std::vector<std::string> shown = wb.log.Lines();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), said), k.logLine ? 1 : 0) << wb.log.Text();

    for (int i = 0; i < 7; ++i) wb.log.Append("> line");
    wb.FormClose();
    const std::string path = k.logFolder + "/CAR_2019_10_12_14_03_22.log";
    EXPECT_TRUE(files.Exists(path)) << path;
    EXPECT_EQ(files.files[path], wb.log.Lines());
  }
}

TEST_F(StartupStory, ClosingDuringAnOperationClosesThePortAndWritesTheLog) {
  line.present = {"P"};
  line.Open("P");
  wb.link.StartOperation(1000);
  AddLogLines(7);
  wb.FormClose();
  EXPECT_FALSE(line.IsOpen());
  EXPECT_TRUE(files.Exists(kLogPath));
}

TEST_F(StartupStory, ExitClosesThePortAndAsksTheWindowToClose) {
  line.present = {"P"};
  line.Open("P");
  c.SpdBtnExit.onClick();
  EXPECT_FALSE(line.IsOpen());
  EXPECT_TRUE(wb.closeRequested);
}

TEST_F(StartupStory, ABlankOrReturnStartsTheAutomaticRunEvenWhileItsButtonIsHidden) {
  int runs = 0;
  c.SpdBtnAuto.onClick = [&] { ++runs; };
  for (char key : {' ', '\r', 'a', '\n', '0'}) wb.FormKeyPress(key);
  EXPECT_EQ(runs, 2);
  c.SpdBtnAuto.enabled = false;
  wb.FormKeyPress(' ');
  EXPECT_EQ(runs, 2);
}

TEST_F(StartupStory, TheLogCanBeCopiedAndSavedToAChosenFile) {
  AddLogLines(2);
  c.Copy1.onClick();
  EXPECT_EQ(dialogs.clipboard, "> 第0行\r\n> 第1行");

  c.SaveInformationToFile1.onClick();  // cancelled
  ASSERT_EQ(dialogs.saveRequests.size(), 1u);
  EXPECT_EQ(dialogs.saveRequests[0].title, "Save to Korvex715xx Project File");
  EXPECT_EQ(dialogs.saveRequests[0].filter, "Korvexxx Project File(*.Txt)|*.Txt");
  EXPECT_TRUE(files.files.empty());

  dialogs.saveAnswer = {true, "/tmp/info.Txt", 1};
  c.SaveInformationToFile1.onClick();
  EXPECT_EQ(files.files["/tmp/info.Txt"], wb.log.Lines());

  files.unwritable = {"/tmp/info.Txt"};
  c.SaveInformationToFile1.onClick();
  EXPECT_EQ(dialogs.Texts(),
            (std::vector<std::string>{"Write Log File error!\n/tmp/info.Txt: Permission denied"}));
}

TEST_F(StartupStory, AboutShowsTheAboutBox) {
  c.About1.onClick();
  EXPECT_EQ(dialogs.abouts, 1);
}

}  // namespace
}  // namespace korvex
