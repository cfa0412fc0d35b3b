#include "workbench/option_ocdid_model.h"

#include <gtest/gtest.h>

#include <array>

#include "fakes/fakes.h"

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
  fakes::FakeDialogs dialogs;
  OptionOcdIdModel model{params, dialogs};

  // Opens the dialog, types the texts and presses OK.
  void TypeAndConfirm(const std::string& oid, const std::string& option = "FFFFFFFF") {
    model.FormShow();
    model.EditOID.text = oid;
    model.EditOption.text = option;
    model.BitBtn1Click();
  }
};

TEST(HexBytes, TakesPairsOfDigitsOfEitherCaseAndNothingElse) {
  using B = std::vector<uint8_t>;
  const struct {
    const char* text;
    size_t count;
    B bytes;
  } cases[] = {
      {"12 34", 2, {0x12, 0x34}},
      {"1234", 2, {0x12, 0x34}},
      {" 1 23 4 ", 2, {0x12, 0x34}},
      {"ab Cd", 2, {0xAB, 0xCD}},
      {"0A", 1, {0x0A}},
      {"4G", 1, {}},      // not a digit
      {"12 3", 2, {}},    // a digit without its partner
      {"12", 2, {}},      // too few
      {"123456", 2, {}},  // too many
      {"", 1, {}},
      {"0x12", 2, {}},
  };
  for (const auto& k : cases) EXPECT_EQ(HexBytes(k.text, k.count), k.bytes) << k.text;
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
                           " 1 23 4567 89ABCDEF0112233 44 ", "12 34 56 78 9a bc de f0 11 22 33 44"}) {
    params = TargetParams{};
    TypeAndConfirm(text);
    EXPECT_EQ(OcdId(params), expected) << text;
    EXPECT_TRUE(model.closeRequested);
  }
  EXPECT_TRUE(dialogs.messages.empty());
  for (size_t i = 12; i < 16; ++i) EXPECT_EQ(params.ocdId[i], 0xFF) << "the spare bytes are never written";
}

TEST_F(OptionDialog, OptionBytesRoundTripLowByteFirst) {
  TypeAndConfirm("FF FF FF FF FF FF FF FF FF FF FF FF", "01020304");
  EXPECT_EQ(params.optionWord1, 0x0201);
  EXPECT_EQ(params.optionWord2, 0x0403);
  EXPECT_TRUE(model.closeRequested);
  model.FormShow();
  EXPECT_EQ(model.EditOption.text, "01020304");
}

// An OCD-ID of zeros from a mistyped text would be a debugger password nobody chose: a text
// that is not hex of the right length keeps the dialog open on its field and stores nothing.
TEST_F(OptionDialog, TextThatIsNotHexOfTheRightLengthIsRefusedAndStoresNothing) {
  const std::string goodOid = "12 34 56 78 9A BC DE F0 11 22 33 44";
  const struct {
    std::string oid;
    std::string option;
    const char* field;
    const char* message;
  } cases[] = {
      {"AA BB", "01020304", "EditOID", kBadOcdIdText},                                   // 2 of 12 bytes
      {"01 02 03 04 05 06 07 08 09 0A 0B 0C 0D", "01020304", "EditOID", kBadOcdIdText},  // 13
      {"12 34 56 78 9A BC DE F0 11 22 33 4", "01020304", "EditOID", kBadOcdIdText},      // a lone digit
      {"12 34 56 78 9A BC DE F0 11 22 33 4G", "01020304", "EditOID", kBadOcdIdText},     // not a digit
      {"", "01020304", "EditOID", kBadOcdIdText},
      {goodOid, "0102", "EditOption", kBadOptionText},
      {goodOid, "0102030G", "EditOption", kBadOptionText},
      {goodOid, "01 02 03", "EditOption", kBadOptionText},
  };
  params.blockCount = 256;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.oid + " / " + k.option);
    const TargetParams before = params;
    dialogs.messages.clear();
    model.FormShow();
    model.EditOID.text = k.oid;
    model.EditOption.text = k.option;
    model.SpinEditFSWS.value = 3;
    model.SpinEditFSWE.value = 200;
    model.BitBtn1Click();
    EXPECT_FALSE(model.closeRequested);
    EXPECT_EQ(model.focusedControl, k.field);
    EXPECT_EQ(dialogs.messages, (decltype(dialogs.messages){{MessageKind::Warning, k.message}}));
    EXPECT_TRUE(params == before) << "a value was stored";
  }

  model.EditOID.text = goodOid;  // the operator mends the text and presses OK again
  model.EditOption.text = "11223344";
  model.BitBtn1Click();
  EXPECT_TRUE(model.closeRequested);
  EXPECT_EQ(params.optionWord1, 0x2211);
  EXPECT_EQ(params.ocdId[0], 0x12);
  EXPECT_EQ(params.flashShieldEndBlock, 200);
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
