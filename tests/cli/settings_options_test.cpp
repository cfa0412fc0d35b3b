// The settings options set the window's controls as an operator would, and refuse what the
// window does not offer.
#include "cli/settings_options.h"

#include <gtest/gtest.h>

#include "fakes/fakes.h"
#include "fakes/temp_dir.h"
#include "images/object_loading.h"

namespace korvex::cli {
namespace {

class SettingsOptions : public ::testing::Test {
 protected:
  fakes::FakeSerialLine line;
  fakes::FakePortScanner scanner;
  CliDialogs dialogs;
  fakes::FakeClock clock;
  fakes::FakeRandom random;
  fakes::FakeFiles files;
  Workbench wb{Machine{line, scanner, dialogs, clock, random, files}};

  void SetUp() override { wb.FormShow(); }
  std::string Apply(const std::map<std::string, std::string>& values) {
    return ApplySettingsOptions(wb, dialogs, values);
  }
};

TEST_F(SettingsOptions, RefusesWhatTheWindowCannotTake) {
  struct Case {
    std::map<std::string, std::string> values;
    const char* error;
  };
  const Case cases[] = {
      {{{"--chip", "uPD70F9999"}}, "--chip: unknown chip 'uPD70F9999' (see 'chips')"},
      {{{"--chip", "uPD70F3746x"}, {"--interface", "spi"}},
       "--interface: 'spi' is not one of uart, csi, csi-hs"},
      {{{"--chip", "uPD70F3746x"}, {"--start-block", "3"}},
       "--start-block: not offered for this chip with these settings"},
      {{{"--chip", "uPD70F3746x"}, {"--mode", "block"}, {"--end-block", "256"}},
       "--end-block: 256 is outside 0..255"},
      {{{"--chip", "uPD70F3746x"}, {"--mode", "block"}, {"--end-block", "4"}, {"--start-block", "5"}},
       "--start-block: 5 is outside 0..4"},
      {{{"--chip", "uPD70F3746x"}, {"--vdd-time", "20"}}, "--vdd-time: 20 is outside 30..2000"},
      {{{"--chip", "uPD70F3746x"}, {"--vdd-time", "1s"}}, "--vdd-time: '1s' is not a number"},
      {{{"--chip", "uPD70F3746x"}, {"--quantity", "5"}},
       "--quantity: not offered for this chip with these settings"},
      {{{"--chip", "uPD70F3746x"}, {"--insert-time", "900"}},
       "--insert-time: not offered for this chip with these settings"},
      {{{"--chip", "uPD70F3746x"}, {"--serial-start", "7"}},
       "--serial-start: not offered for this chip with these settings"},
      {{{"--chip", "uPD70F3746x"}, {"--serial", "on"}, {"--serial-start", "0x00000000001"}},
       "--serial-start: longer than 10 characters"},
      {{{"--chip", "uPD70F3746x"}, {"--security", "yes"}}, "--security: 'yes' is not on or off"},
      {{{"--chip", "uPD70F3746x"}, {"--oscillator", "9"}},
       "--oscillator: '9' is not one of 4, 8, 10, 12, 16, 20, 4.19/5, 6"},
      {{{"--chip", "uPD70F3746x"}, {"--interface", "csi-hs"}, {"--oscillator", "16"}},
       "--oscillator: not offered for this chip with these settings"},
      {{{"--chip", "uPD70F3548x"}, {"--interface", "csi-hs"}},
       "--interface: not offered for this chip with these settings"},
      {{{"--chip", "uPD70F3716"}, {"--prohibit-read", "on"}},
       "--prohibit-read: not offered for this chip with these settings"},
      {{{"--chip", "R5F64514xFD"}, {"--mode", "block"}},
       "--mode: not offered for this chip with these settings"},
      {{{"--chip", "R5F64514xFD"}, {"--clock", "board"}},
       "--clock: not offered for this chip with these settings"},
      {{{"--chip", "R5F64514xFD"}, {"--security", "on"}},
       "--security: not offered for this chip with these settings"},
      {{{"--chip", "uPD76F0168GC-701"}, {"--security", "on"}},
       "--security: not offered for this chip with these settings"},
      {{{"--chip", "R5F64514xFD"}, {"--prohibit-block-erase", "on"}},
       "--prohibit-block-erase: not offered for this chip with these settings"},
  };
  for (const Case& k : cases) {
    SetText(wb.controls.MCUNameEdit, "");
    SetChecked(wb.controls, wb.controls.RadioBtnUART, true);
    EXPECT_EQ(Apply(k.values), k.error);
  }
}

TEST_F(SettingsOptions, ApplyEachControlAfterTheOnesThatChangeIt) {
  // Given in the "wrong" order: the fixed order still lets each option have the last word.
  ASSERT_EQ(Apply({{"--chip", "uPD70F3485"},
                   {"--oscillator", "10"},
                   {"--clock", "programmer"},
                   {"--voltage", "3.3"},
                   {"--interface", "csi"},
                   {"--start-block", "2"},
                   {"--end-block", "9"},
                   {"--mode", "block"},
                   {"--quantity", "300"},
                   {"--quantity-limit", "on"},
                   {"--serial-start", "1000"},
                   {"--serial", "on"}}),
            "");
  wb.GatherSettingsForOperation();
  const TargetParams& t = wb.params;
  EXPECT_EQ(wb.controls.MCUNameEdit.text, "uPD70F3485");
  EXPECT_EQ(t.interfaceByte, 0x13);  // CSI at 3.3 V, the programmer's clock
  EXPECT_EQ(t.oscillatorIndex, 2);
  EXPECT_EQ(t.startBlock, 2);
  EXPECT_EQ(t.endBlock, 9);
  EXPECT_EQ(t.operationFlags, 0x10);
  EXPECT_EQ(t.quantityLimit, 300);
  EXPECT_EQ(t.serialNumberEnable, 15);
  EXPECT_EQ(t.serialNumberLow, 1000u);
}

TEST_F(SettingsOptions, AProjectComesFirstAndTheOptionsChangeWhatItSetUp) {
  testing::TempDir dir;
  const std::string object = dir.Write("app.bin", std::string(4096, '\x5A'));
  files.files[object] = {};
  ASSERT_EQ(Apply({{"--chip", "uPD70F3746x"}, {"--voltage", "5"}, {"--mode", "block"}, {"--end-block", "9"}}),
            "");
  LoadObjectFile(wb.imageContext, object);
  ASSERT_TRUE(wb.SaveProjectFile("/line3.prj"));

  fakes::FakeSerialLine otherLine;
  CliDialogs otherDialogs;
  Workbench other{Machine{otherLine, scanner, otherDialogs, clock, random, files}};
  other.FormShow();
  EXPECT_EQ(ApplySettingsOptions(other, otherDialogs, {{"--project", "/line3.prj"}, {"--end-block", "4"}}),
            "");
  EXPECT_EQ(other.controls.MCUNameEdit.text, "uPD70F3746x");
  EXPECT_TRUE(other.controls.RadioButtonV5.checked);
  EXPECT_TRUE(other.controls.RadioBtnBLK.checked);
  EXPECT_EQ(other.controls.SpinEditBlkED.value, 4);
  EXPECT_EQ(other.controls.FileInfoEdit.text, object);
  EXPECT_EQ(other.state.fileLoaded, 1);

  EXPECT_EQ(ApplySettingsOptions(other, otherDialogs, {{"--project", "/none.prj"}}),
            "--project: /none.prj could not be loaded");
}

}  // namespace
}  // namespace korvex::cli
