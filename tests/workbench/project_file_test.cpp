// Project files: the lines a set-up is written as, and what loading them restores.
#include "workbench/project_file.h"

#include <functional>

#include "workbench/station.h"
#include "workbench/workbench_fixture.h"

namespace korvex {
namespace {

ProjectLoad Load(Station& station, const std::vector<std::string>& lines) {
  return ApplyProjectLines(lines, station.c, station.t);
}

constexpr const char* kObjectFile = "/line3/app.hex";

class ProjectFiles : public WorkbenchFixture {
 protected:
  // The set-up an engineer leaves on the first station: a chip and an object file.
  std::vector<std::string> Saved(const std::string& chip) {
    Choose(chip);
    c.FileInfoEdit.text = kObjectFile;
    return ProjectFileLines(c, t);
  }
};

// Every line but the object file's, which the load hands back instead of applying.
std::vector<std::string> WithoutObjectFile(std::vector<std::string> lines) {
  lines.erase(lines.end() - 2);
  return lines;
}

TEST_F(ProjectFiles, AreWrittenLineByLineWithSignedAddresses) {
  Choose("uPD70F3746x");
  t.dataFlashStartAddress = 0xFE000000;
  t.dataFlashEndAddress = 0xFE007FFF;
  t.dataFlashWord = 2048;
  t.interfaceByte = 0x10;
  c.FileInfoEdit.text = "/line3/车身/app.hex";
  const std::vector<std::string> expected = {";Korvex715Car Project File V3!",
                                             "V850xx",
                                             "0",
                                             "7",
                                             "148",
                                             "1",
                                             "uPD70F3746x",
                                             "0",
                                             "1024",
                                             "148",
                                             "1",
                                             "256",
                                             "4096",
                                             "2048",
                                             "0",
                                             "-33554432",
                                             "-33521665",
                                             "100",
                                             "5",
                                             "17",
                                             "0",
                                             "0",
                                             "800",
                                             "800",
                                             "0",
                                             "0",
                                             "16",
                                             "0",
                                             "0",
                                             "0",
                                             "0",
                                             "0",
                                             "1",
                                             "0",
                                             "0",
                                             "3V",
                                             "S/N is Disabled!",
                                             "Number Control is Diabled!",
                                             "0",
                                             "0",
                                             "255",
                                             "/line3/车身/app.hex",
                                             "End of File!"};
  EXPECT_EQ(ProjectFileLines(c, t), expected);

  Station other;
  ASSERT_EQ(Load(other, expected).status, ProjectLoadStatus::Read);
  EXPECT_EQ(other.t.dataFlashStartAddress, 0xFE000000u);
  EXPECT_EQ(other.t.dataFlashEndAddress, 0xFE007FFFu);
}

struct SetUp {
  const char* name;
  const char* chip;
  std::function<void(Controls&)> change;  // what the engineer set
  size_t lines;
};

void PrintTo(const SetUp& setUp, std::ostream* out) { *out << setUp.name; }

class RoundTrip : public ProjectFiles, public ::testing::WithParamInterface<SetUp> {};

TEST_P(RoundTrip, LoadsBackIntoTheSameSetUp) {
  Choose(GetParam().chip);
  GetParam().change(c);
  const std::vector<std::string> lines = Saved(GetParam().chip);
  EXPECT_EQ(lines.size(), GetParam().lines);

  Station other;
  const ProjectLoad load = Load(other, lines);
  ASSERT_EQ(load.status, ProjectLoadStatus::Read) << load.message;
  EXPECT_EQ(load.objectFile, kObjectFile);
  EXPECT_EQ(other.c.MCUNameEdit.text, GetParam().chip);
  EXPECT_EQ(other.wb.state.chipConfirmed, 1);
  EXPECT_EQ(WithoutObjectFile(ProjectFileLines(other.c, other.t)), WithoutObjectFile(lines));
}

INSTANTIATE_TEST_SUITE_P(
    SetUps, RoundTrip,
    ::testing::Values(SetUp{"WholeChipWithoutSerialOrLimit", "uPD70F3746x", [](Controls&) {}, 43},
                      SetUp{"BlockModeWithSerialAndLimit", "uPD70F3746x",
                            [](Controls& c) {
                              SetChecked(c, c.RadioBtnBLK, true);
                              SetValue(c.SpinEditBlkSR, 2);
                              SetValue(c.SpinEditBlkED, 5);
                              SetChecked(c.CheckBoxSN, true);
                              c.SNEdit.text = "0x000003E8";
                              c.GainEdit.text = "0x02";
                              c.AddrEdit.text = "0x0007F0";
                              SetChecked(c.CheckBoxCtrl, true);
                              SetValue(c.SpinEditNum, 1200);
                            },
                            47},
                      SetUp{"SerialOnly", "uPD70F3716",
                            [](Controls& c) {
                              SetChecked(c.CheckBoxSN, true);
                              c.SNEdit.text = "1000";
                            },
                            46},
                      // The chip's configuration preselects these; the project keeps what the engineer chose.
                      SetUp{"ChoicesOverTheChipDefaults", "uPD76F0168GC-701",
                            [](Controls& c) {
                              SetChecked(c, c.RadioButtonV3, true);
                              SetItemIndex(c.RadGropClk, 0);
                              SetItemIndex(c.ComboBoxOsc, 3);
                              SetChecked(c.EnAutoProg, true);
                              SetValue(c.SpEditInTim, 1200);
                              SetValue(c.SpEditOfTim, 450);
                              SetChecked(c.ChkBoxVDD, false);
                              SetItemIndex(c.RadioGrpRST, 2);
                              SetValue(c.SpinEditVddTim, 250);
                              SetValue(c.SpinEditRstTim, 40);
                              SetChecked(c.CheckBoxRD, true);
                              SetChecked(c.CheckBoxBlock, true);
                              SetChecked(c.CheckBoxProg, true);
                            },
                            43},
                      SetUp{"DataFlashAndE2Chip", "R5F64514xFD", [](Controls&) {}, 43}),
    [](const auto& info) { return std::string(info.param.name); });

// What the window offers for the chip's data flash and E2 area.
std::vector<bool> AreaEntries(const Controls& c) {
  return {c.TabSheetEep.visible,   c.TabSheetE2.visible,   c.E2Command1.visible,   c.SaveDataFlash.enabled,
          c.LoadDataFlash.enabled, c.DataFlashBLC.enabled, c.DataFlashERS.enabled, c.DataFlashVFY.enabled,
          c.DataFlashPRG.enabled,  c.DataFlashRD1.enabled, c.ChkBoxDFErs.enabled,  c.ChkBoxDFPrg.enabled};
}

// What a chip selection sets that the file does not keep comes from the catalogue and the chip
// button's rules: a station gathers the parameters and offers the entries it would had it chosen
// the chip itself, whether it had no chip before or another one.
TEST_F(ProjectFiles, GiveEveryStationWhatChoosingTheChipGives) {
  const char* const chips[] = {
      "uPD70F3746x",  // no data flash
      "uPD70F3370x",  // data flash transferred twice over
      "uPD70F3554x",  // V850E2, 64 KB data flash
      "uPD70F3579x",  // V850E2 with the data flash mode of type 0xC2
      "uPD70F3485",   // the special chip
      "R5F64534xFD",  // M16C/R32C with E2
      "R5F6457HxFD",  // M16C/R32C without E2
  };
  for (const char* chip : chips) {
    for (const char* before : {"", chip == std::string("uPD70F3579x") ? "R5F64534xFD" : "uPD70F3579x"}) {
      SCOPED_TRACE(std::string(chip) + " after '" + before + "'");
      Station chosen;
      Station restored;
      if (*before) {
        ChooseChip(chosen.wb, chosen.dialogs, before);
        ChooseChip(restored.wb, restored.dialogs, before);
      }
      ChooseChip(chosen.wb, chosen.dialogs, chip);
      chosen.c.FileInfoEdit.text = kObjectFile;
      ASSERT_EQ(Load(restored, ProjectFileLines(chosen.c, chosen.t)).status, ProjectLoadStatus::Read);

      chosen.wb.GatherSettingsForOperation();
      restored.wb.GatherSettingsForOperation();
      TargetParams expected = chosen.t;
      // Left over from the V850 chip the dialog showed before; only V850 data flash reads it.
      if (expected.familyCode == kFamilyM16CR32C)
        expected.dataFlashDoublingFlag = restored.t.dataFlashDoublingFlag;
      EXPECT_EQ(restored.t, expected);
      EXPECT_EQ(AreaEntries(restored.c), AreaEntries(chosen.c));
    }
  }
}

TEST_F(ProjectFiles, RestoreTheBlockRangeAfterTheChipResetsIt) {
  Choose("uPD70F3746x");
  SetChecked(c, c.RadioBtnBLK, true);
  SetValue(c.SpinEditBlkSR, 2);
  SetValue(c.SpinEditBlkED, 5);
  const std::vector<std::string> lines = Saved("uPD70F3746x");
  EXPECT_EQ(lines[38], "0F");

  Station other;
  ASSERT_EQ(Load(other, lines).status, ProjectLoadStatus::Read);
  EXPECT_TRUE(other.c.RadioBtnBLK.checked);
  EXPECT_FALSE(other.c.RadioBtnCP.checked);
  EXPECT_TRUE(other.c.SpinEditBlkSR.enabled);
  EXPECT_EQ(other.c.SpinEditBlkSR.value, 2);
  EXPECT_EQ(other.c.SpinEditBlkED.value, 5);
  EXPECT_EQ(other.c.SpinEditBlkED.maxValue, 255);
  other.wb.GatherSettings();
  EXPECT_EQ(other.t.startBlock, 2);
  EXPECT_EQ(other.t.endBlock, 5);
  EXPECT_EQ(other.wb.state.blockMode, 1);

  // Loaded again over a narrower range of the same chip: the chip name does not change, so
  // nothing resets the range before the project's is put back.
  SetValue(other.c.SpinEditBlkSR, 0);
  SetValue(other.c.SpinEditBlkED, 1);
  ASSERT_EQ(Load(other, lines).status, ProjectLoadStatus::Read);
  EXPECT_EQ(other.c.SpinEditBlkSR.value, 2);
  EXPECT_EQ(other.c.SpinEditBlkED.value, 5);
}

TEST_F(ProjectFiles, RestoreSerialNumbersAndTheLimitThroughTheirBoxes) {
  std::vector<std::string> lines = Saved("uPD70F3746x");
  lines[36] = "S/N is Enabled!";
  lines.insert(lines.begin() + 37, {"0x00001000", "0x04", "0x0001F0"});
  lines[40] = "Number Control is Enabled!";
  lines.insert(lines.begin() + 41, "500");

  Station other;
  ASSERT_EQ(Load(other, lines).status, ProjectLoadStatus::Read);
  EXPECT_TRUE(other.c.CheckBoxSN.checked);
  EXPECT_TRUE(other.c.SNEdit.enabled);
  EXPECT_EQ(other.c.SNEdit.text, "0x00001000");
  EXPECT_EQ(other.c.GainEdit.text, "0x04");
  EXPECT_EQ(other.c.AddrEdit.text, "0x0001F0");
  EXPECT_EQ(other.t.serialNumberEnable, 15);
  EXPECT_TRUE(other.c.CheckBoxCtrl.checked);
  EXPECT_TRUE(other.c.SpinEditNum.enabled);
  EXPECT_EQ(other.c.SpinEditNum.value, 500);
  EXPECT_EQ(other.t.quantityLimitEnable, 15);

  // Loaded again with both off: the limit goes back to none.
  Station third;
  SetChecked(third.c.CheckBoxCtrl, true);
  SetValue(third.c.SpinEditNum, 70);
  ASSERT_EQ(Load(third, Saved("uPD70F3746x")).status, ProjectLoadStatus::Read);
  EXPECT_FALSE(third.c.CheckBoxCtrl.checked);
  EXPECT_EQ(third.c.SpinEditNum.value, 0);
  EXPECT_EQ(third.t.quantityLimitEnable, 0);
  EXPECT_EQ(third.t.quantityLimit, -1);
  EXPECT_EQ(third.t.serialNumberEnable, 0);
  EXPECT_EQ(third.t.serialNumberAddress, 0xFFFFu);
}

TEST_F(ProjectFiles, RestoringTheBootBlockProtectionWarnsAsItsClickDoes) {
  std::vector<std::string> lines = Saved("uPD70F3746x");
  lines[29] = "1";
  Station other;
  ASSERT_EQ(Load(other, lines).status, ProjectLoadStatus::Read);
  EXPECT_TRUE(other.c.CheckBoxBoot.checked);
  EXPECT_EQ(other.dialogs.beeps, 1);
  ASSERT_EQ(other.dialogs.messages.size(), 1u);
  EXPECT_EQ(other.dialogs.messages[0].first, MessageKind::Warning);
  EXPECT_EQ(other.dialogs.messages[0].second, "警告：启用此功能，Boot Block将不能被擦除和再编程！");
}

TEST_F(ProjectFiles, AreRefusedUnlessTheFirstLineMatchesExactly) {
  const std::vector<std::string> good = Saved("uPD70F3746x");
  for (const std::string first : {";Korvex715Car Project File V3! ", " ;Korvex715Car Project File V3!",
                                  ";Korvex715Car Project File V2!", ";korvex715car project file v3!", ""}) {
    SCOPED_TRACE(first);
    std::vector<std::string> lines = good;
    lines[0] = first;
    Station other;
    const Controls before = other.c;
    const TargetParams paramsBefore = other.t;
    const ProjectLoad load = Load(other, lines);
    EXPECT_EQ(load.status, ProjectLoadStatus::Refused);
    EXPECT_EQ(load.message, "Not Valid Korvex715xx Project File");
    EXPECT_EQ(other.t, paramsBefore);
    EXPECT_EQ(ProjectFileLines(other.c, other.t), ProjectFileLines(before, paramsBefore));
    EXPECT_EQ(other.c.MCUNameEdit.text, before.MCUNameEdit.text);
  }
  Station other;
  EXPECT_EQ(Load(other, {}).status, ProjectLoadStatus::Refused);
}

struct Damage {
  const char* name;
  size_t line;       // 1-based line of the file that is damaged
  const char* text;  // its new text; nullptr: the file ends before it
  const char* message;
  std::function<void(const Station&)> kept;  // what was applied before the line stays applied
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class DamagedFile : public ProjectFiles, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFile, StopsAtTheLineThatIsNoNumber) {
  Choose("uPD70F3746x");
  SetValue(c.SpinEditVddTim, 300);
  SetChecked(c.CheckBoxBoot, true);
  SetChecked(c, c.RadioBtnBLK, true);
  std::vector<std::string> lines = Saved("uPD70F3746x");
  const Damage& damage = GetParam();
  if (damage.text)
    lines[damage.line - 1] = damage.text;
  else
    lines.resize(damage.line - 1);

  Station other;
  const ProjectLoad load = Load(other, lines);
  EXPECT_EQ(load.status, ProjectLoadStatus::Stopped);
  EXPECT_EQ(load.message, damage.message);
  damage.kept(other);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DamagedFile,
    ::testing::Values(Damage{"FlashSize", 9, "1O24", "Line 9: '1O24' is not a valid integer value",
                             [](const Station& s) {
                               EXPECT_EQ(s.t.chipTypeCode, 0x94);
                               EXPECT_EQ(s.t.flashSize, 128);  // the start-up value
                               EXPECT_EQ(s.c.MCUNameEdit.text, "请选择目标MCU的型号...");
                               EXPECT_EQ(s.wb.state.chipConfirmed, 0);
                             }},
                      Damage{"ResetCode", 20, "17 ", "Line 20: '17 ' is not a valid integer value",
                             [](const Station& s) {
                               EXPECT_EQ(s.c.SpinEditVddTim.value, 300);
                               EXPECT_EQ(s.c.RadioGrpRST.itemIndex, 1);
                             }},
                      Damage{"EndsInTheProtections", 31, nullptr, "Line 31: '' is not a valid integer value",
                             [](const Station& s) {
                               EXPECT_TRUE(s.c.CheckBoxBoot.checked);
                               EXPECT_EQ(s.dialogs.beeps, 1);
                             }},
                      Damage{"Mode", 39, "G", "Line 39: 'G' is not a valid integer value",
                             [](const Station& s) {
                               EXPECT_EQ(s.c.MCUNameEdit.text, "uPD70F3746x");
                               EXPECT_EQ(s.wb.state.chipConfirmed, 1);
                               EXPECT_TRUE(s.c.RadioBtnCP.checked);
                             }},
                      Damage{"EndBlock", 41, "", "Line 41: '' is not a valid integer value",
                             [](const Station& s) {
                               EXPECT_TRUE(s.c.RadioBtnBLK.checked);
                               EXPECT_EQ(s.c.SpinEditBlkSR.value, 0);
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectFiles, KeepEveryValueWithinItsField) {
  std::vector<std::string> lines = Saved("uPD70F3746x");
  lines[3] = "263";                        // family code: a byte
  lines[6] = "uPD70F3746x-and-much-more";  // the chip name field holds 16 characters
  lines[17] = "99999";                     // power-up settle time: 30..2000
  lines[18] = "-4";                        // reset settle time: 1..100
  lines[19] = "3";                         // reset signal: three items
  lines[31] = "7";                         // clock source: two items

  Station other;
  ASSERT_EQ(Load(other, lines).status, ProjectLoadStatus::Read);
  EXPECT_EQ(other.t.familyCode, 7);
  EXPECT_EQ(other.c.MCUNameEdit.text, "uPD70F3746x-and-");
  EXPECT_EQ(other.c.SpinEditVddTim.value, 2000);
  EXPECT_EQ(other.c.SpinEditRstTim.value, 1);
  EXPECT_EQ(other.c.RadioGrpRST.itemIndex, 2);
  EXPECT_FALSE(other.c.ChkBoxVDD.checked);
  EXPECT_EQ(other.c.RadGropClk.itemIndex, 1);
}

TEST_F(ProjectFiles, StopAtASerialTextLongerThanItsField) {
  struct Case {
    std::vector<std::string> serialLines;
    const char* message;
  };
  const Case cases[] = {
      {{"0x0000000000001000", "0x04", "0x0001F0"},
       "Line 38: '0x0000000000001000' is longer than its field (10 characters)"},
      {{"0x00001000", "0x0102", "0x0001F0"}, "Line 39: '0x0102' is longer than its field (4 characters)"},
      {{"0x00001000", "0x04", "0x0003F0999"},
       "Line 40: '0x0003F0999' is longer than its field (8 characters)"},
  };
  for (const Case& test : cases) {
    std::vector<std::string> lines = Saved("uPD70F3746x");
    lines[36] = "S/N is Enabled!";
    lines.insert(lines.begin() + 37, test.serialLines.begin(), test.serialLines.end());
    Station other;
    const std::string serialBefore = other.c.SNEdit.text;
    const ProjectLoad load = Load(other, lines);
    EXPECT_EQ(load.status, ProjectLoadStatus::Stopped);
    EXPECT_EQ(load.message, test.message);
    EXPECT_TRUE(other.c.CheckBoxSN.checked);  // applied before the line stays applied
    if (test.serialLines[0].size() > 10) {
      EXPECT_EQ(other.c.SNEdit.text, serialBefore);
    }
  }
}

}  // namespace
}  // namespace korvex
