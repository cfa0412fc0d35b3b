#include "workbench/option_ocdid_model.h"

#include <gtest/gtest.h>

#include <array>

namespace korvex {
namespace {

using Bytes12 = std::array<uint8_t, 12>;

Bytes12 OcdId(const TargetParams& p) {
  Bytes12 bytes;
  std::copy_n(p.ocdId.begin(), 12, bytes.begin());
  return bytes;
}

struct OptionDialog : ::testing::Test {
  TargetParams params;
  OptionOcdIdModel model{params};

  // Opens the dialog, types the texts and presses OK.
  void TypeAndConfirm(const std::string& oid, const std::string& option = "FFFFFFFF") {
    model.FormShow();
    model.EditOID.text = oid;
    model.EditOption.text = option;
    model.BitBtn1Click();
  }
};

TEST(HexPair, DigitsAreUpperCaseOnlyAndALoneHighDigitIsNotShifted) {
  struct Case {
    char high, low;
    uint8_t value;
  } cases[] = {
      {'1', '2', 0x12}, {'F', 'F', 0xFF}, {'0', 'A', 0x0A},
      {'9', '0', 0x90}, {'a', 'b', 0x00},  // lower case is not a digit: high 0, low leaves 0
      {'4', 'G', 0x04},                    // low not a digit: the high digit alone
      {'G', '4', 0x04},                    // high not a digit counts as 0
      {'z', 'C', 0x0C}, {' ', ' ', 0x00},
  };
  for (const Case& c : cases) EXPECT_EQ(HexPair(c.high, c.low), c.value) << c.high << c.low;
}

TEST_F(OptionDialog, ShowsTheTargetParametersAsUpperCaseHex) {
  params.ocdId = {0x12, 0xAB, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0xC0, 0x55, 0x55, 0x55, 0x55};
  params.optionWord1 = 0x0201;
  params.optionWord2 = 0x0403;
  model.FormShow();
  EXPECT_EQ(model.EditOID.text, "12 AB 00 01 02 03 04 05 06 07 08 C0");
  EXPECT_EQ(model.EditOption.text, "01020304");
  EXPECT_EQ(model.focusedControl, "EditOID");
  EXPECT_FALSE(model.closeRequested);
}

TEST_F(OptionDialog, OcdIdTextWithOrWithoutBlanksGivesTheSameBytes) {
  const Bytes12 expected = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0x11, 0x22, 0x33, 0x44};
  for (const char* text : {"12 34 56 78 9A BC DE F0 11 22 33 44", "123456789ABCDEF011223344",
                           " 1 23 4567 89ABCDEF0112233 44 "}) {
    params = TargetParams{};
    TypeAndConfirm(text);
    EXPECT_EQ(OcdId(params), expected) << text;
    EXPECT_TRUE(model.closeRequested);
  }
}

TEST_F(OptionDialog, FewerPairsChangeOnlyTheLeadingBytes) {
  params.ocdId.fill(0xEE);
  TypeAndConfirm("01 02 03 04 05 6");  // five pairs and a dangling character
  EXPECT_EQ(OcdId(params), (Bytes12{1, 2, 3, 4, 5, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}));
}

TEST_F(OptionDialog, PairsAfterTheTwelfthAreIgnoredAndTheSpareBytesKept) {
  params.ocdId.fill(0xEE);
  TypeAndConfirm("0102030405060708090A0B0C0D0E0F10A1");  // 17 pairs, 34 digits
  EXPECT_EQ(OcdId(params), (Bytes12{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  for (size_t i = 12; i < 16; ++i) EXPECT_EQ(params.ocdId[i], 0xEE);
}

TEST_F(OptionDialog, OptionBytesRoundTripLowByteFirst) {
  TypeAndConfirm("FF FF FF FF FF FF FF FF FF FF FF FF", "01020304");
  EXPECT_EQ(params.optionWord1, 0x0201);
  EXPECT_EQ(params.optionWord2, 0x0403);
  EXPECT_TRUE(model.closeRequested);
  model.FormShow();
  EXPECT_EQ(model.EditOption.text, "01020304");
}

TEST_F(OptionDialog, ShortOptionTextKeepsTheDialogOpenWithTheOtherValuesStored) {
  params.blockCount = 256;
  model.FormShow();
  model.EditOID.text = "AA BB";
  model.EditOption.text = "0102";
  model.SpinEditFSWS.value = 3;
  model.SpinEditFSWE.value = 200;
  model.BitBtn1Click();

  EXPECT_FALSE(model.closeRequested);
  EXPECT_EQ(model.focusedControl, "EditOption");
  EXPECT_EQ(params.ocdId[0], 0xAA);
  EXPECT_EQ(params.ocdId[1], 0xBB);
  EXPECT_EQ(params.flashShieldStartBlock, 3);
  EXPECT_EQ(params.flashShieldEndBlock, 200);
  EXPECT_EQ(params.optionWord1, 0xFFFF);
  EXPECT_EQ(params.optionWord2, 0xFFFF);

  model.EditOption.text = "11223344";  // the operator completes the text and presses OK again
  model.BitBtn1Click();
  EXPECT_TRUE(model.closeRequested);
  EXPECT_EQ(params.optionWord1, 0x2211);
}

TEST_F(OptionDialog, TheShieldRangeFollowsTheChipsBlockCount) {
  params.blockCount = 256;
  params.flashShieldStartBlock = 0;
  params.flashShieldEndBlock = 255;
  model.FormShow();
  EXPECT_EQ(model.SpinEditFSWE.maxValue, 255);
  EXPECT_EQ(model.SpinEditFSWS.maxValue, 255);
  EXPECT_EQ(model.SpinEditFSWE.value, 255);

  params.blockCount = 32;  // a smaller chip: the stored end is kept within the new maximum
  params.flashShieldEndBlock = 255;
  model.FormShow();
  EXPECT_EQ(model.SpinEditFSWE.maxValue, 31);
  EXPECT_EQ(model.SpinEditFSWE.value, 31);
}

TEST_F(OptionDialog, TheStartValueIsClampedToTheMaximumItHadBeforeTheOpening) {
  params.blockCount = 256;
  params.flashShieldStartBlock = 200;
  model.FormShow();  // the start maximum is still the designed 127 when its value is set
  EXPECT_EQ(model.SpinEditFSWS.value, 127);
  model.FormShow();
  EXPECT_EQ(model.SpinEditFSWS.value, 200);
}

}  // namespace
}  // namespace korvex
