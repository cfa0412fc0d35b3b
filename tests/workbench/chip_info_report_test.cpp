#include "workbench/chip_info_report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace korvex {
namespace {

using ::testing::ElementsAreArray;

const std::string k46(46, '-');
const std::string k42(42, '-');
const std::string k49(49, '-');

// A chip information reply: 88 zero bytes with the given bytes placed.
struct ReplyBytes {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(88, 0);
  ReplyBytes& At(size_t position, std::initializer_list<uint8_t> values) {
    for (uint8_t v : values) bytes[position++] = v;
    return *this;
  }
  ReplyBytes& Signature(std::initializer_list<uint8_t> values) {
    bytes[8] = static_cast<uint8_t>(values.size());
    return At(9, values);
  }
};

std::vector<std::string> V850(const ReplyBytes& reply) {
  InfoLog log;
  ReportChipInfoV850(reply.bytes, log);
  return log.Lines();
}

struct V850Case {
  const char* what;
  ReplyBytes reply;
  std::vector<std::string> lines;
};

class V850Report : public ::testing::TestWithParam<V850Case> {};

TEST_P(V850Report, WritesTheLinesOfItsSelector) {
  EXPECT_THAT(V850(GetParam().reply), ElementsAreArray(GetParam().lines));
}

INSTANTIATE_TEST_SUITE_P(
    Selectors, V850Report,
    ::testing::Values(
        V850Case{
            "selector 4: size and security from the signature's tail",
            ReplyBytes().Signature({0x10, 0x7F, 0x04, 0x10}).At(14, {0x7F, 0x7F, 0x03, 0x00}).At(36, {0x1B}),
            {"Silicon Signature=10 7F 04 10 ", k46, "Chip Name is = ", "Chip Flash Size is  : 64KB",
             "Chip End Address is : 0x0000FFFF", "Chip Security Set is: 0x1B", "芯片已被写保护！", k42}},
        V850Case{"selector 2, all protections active",
                 ReplyBytes().Signature({0x10, 0x7F, 0x02}).At(14, {0x7F, 0x7F, 0x1F, 0x00}).At(36, {0x80}),
                 {"Silicon Signature=10 7F 02 ", k46, "Chip Name is = ", "Chip Flash Size is  : 512KB",
                  "Chip End Address is : 0x0007FFFF", "Chip Security Set is: 0x00", "芯片Boot区不能再烧写！",
                  "芯片已被读保护（不可读）！", "芯片已被写保护！", "芯片块擦除功能被禁止！",
                  "芯片不再可擦写（OTP)！", k42}},
        V850Case{"selector 4, no protection; the fourth group counts",
                 ReplyBytes().Signature({0x10, 0x7F, 0x04}).At(14, {0x7F, 0x7F, 0x7F, 0x01}).At(36, {0x9F}),
                 {"Silicon Signature=10 7F 04 ", k46, "Chip Name is = ", "Chip Flash Size is  : 4096KB",
                  "Chip End Address is : 0x003FFFFF", "Chip Security Set is: 0x1F", k42}},
        V850Case{"selector 0x20: three groups, no security",
                 ReplyBytes().Signature({0x10, 0x7F, 0x20, 0x7F, 0x7F, 0x1F}).At(36, {0x00}),
                 {"Silicon Signature=10 7F 20 7F 7F 1F ", k46,
                  "Chip Name is = ", "Chip Flash Size is  : 512KB", "Chip End Address is : 0x0007FFFF", k42}},
        V850Case{"selector 0x20, end address 0",
                 ReplyBytes().Signature({0x10, 0x7F, 0x20}),
                 {"Silicon Signature=10 7F 20 ", k46, "Chip Name is = ", "Chip Flash Size is  : 0KB",
                  "Chip End Address is : 0x00000000", k42}},
        V850Case{"selector 1: security alone, from position 26",
                 ReplyBytes().Signature({0x10, 0x7F, 0x01}).At(26, {0x9E}).At(36, {0x00}),
                 {"Silicon Signature=10 7F 01 ", k46, "Chip Name is = ", "Chip Security Set is: 0x1E",
                  "芯片不再可擦写（OTP)！", k42}},
        V850Case{"selector 0x40: nothing between the dashes but the name",
                 ReplyBytes().Signature({0x10, 0x7F, 0x40}).At(14, {0x7F}).At(36, {0x00}),
                 {"Silicon Signature=10 7F 40 ", k46, "Chip Name is = ", k42}},
        V850Case{"selector 3",
                 ReplyBytes().Signature({0x10, 0x7F, 0x03}),
                 {"Silicon Signature=10 7F 03 ", k46, "Chip Name is = ", k42}},
        V850Case{"empty signature", ReplyBytes(), {"Silicon Signature=", k46, "Chip Name is = ", k42}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

struct NameCase {
  std::vector<uint8_t> signature;  // starting at position 9; position 11 is 0x40
  std::string name;
};

class ChipName : public ::testing::TestWithParam<NameCase> {};

TEST_P(ChipName, RunsFromTheFirstDToTheFirstBlankOrTheSignatureEnd) {
  ReplyBytes reply;
  reply.bytes[8] = static_cast<uint8_t>(GetParam().signature.size());
  for (size_t i = 0; i < GetParam().signature.size(); ++i) reply.bytes[9 + i] = GetParam().signature[i];
  EXPECT_EQ(V850(reply)[2], "Chip Name is = " + GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ChipName,
    ::testing::Values(NameCase{{0x10, 0x7F, 0x40, 'X', 'D', '7', '0', 'F', ' ', 'Z', 'Z'}, "D70F "},
                      NameCase{{0x10, 0x7F, 0x40, 'D', '7', '0', 'F', '3'}, "D70F3"},
                      NameCase{{0x10, 0x7F, 0x40, 'D', ' ', 'D', '7'}, "D "},
                      NameCase{{0x10, 0x7F, 0x40, 'A', 'B'}, ""},
                      NameCase{{'D', 0x10, 0x40, 'D', 'X'}, "D\x10@DX"}));

TEST(ChipNameBounds, AZeroByteEndsTheName) {
  ReplyBytes reply = ReplyBytes().Signature({0x10, 0x7F, 0x40, 'D', '7', 0x00, 'F'});
  EXPECT_EQ(V850(reply)[2], "Chip Name is = D7");
}

TEST(ChipNameBounds, BytesBeyondTheSignatureAreNotPartOfIt) {
  ReplyBytes reply = ReplyBytes().Signature({0x10, 0x7F, 0x40, 'D', '7'}).At(14, {'0', ' '});
  EXPECT_EQ(V850(reply)[2], "Chip Name is = D7");
}

TEST(ChipNameBounds, UnmaskedBytesPastTheMaskedAreaBecomeQuestionMarks) {
  ReplyBytes reply;
  reply.bytes[8] = 33;  // signature runs to position 41, past the masked bytes 8..38
  reply.bytes[11] = 0x40;
  reply.At(38, {'D', 0xB0, 'F'});
  EXPECT_EQ(V850(reply)[2], "Chip Name is = D?F");
}

TEST(ChipInfoShortReply, PositionsPastTheReplyReadAsZero) {
  const std::vector<uint8_t> reply = {0x9E, 0, 0, 0, 0, 0, 0, 0, 0x7F, 'D'};
  InfoLog log;
  ReportChipInfoV850(reply, log);
  std::string signature = "Silicon Signature=44 ";
  for (int i = 1; i < 0x7F; ++i) signature += "00 ";
  EXPECT_THAT(log.Lines(), ElementsAreArray({signature, k46, std::string("Chip Name is = D"), k42}));

  InfoLog e2;
  ReportChipInfoV850E2(reply, e2);
  EXPECT_EQ(e2.Lines()[10], "Chip Security Byte:=  00");
}

TEST(V850E2Report, DumpsFiveRowsThenOcdIdSecurityAndOptionBytes) {
  ReplyBytes reply;
  for (size_t i = 8; i < 88; ++i) reply.bytes[i] = static_cast<uint8_t>(i <= 38 ? i : 0x80 + i);
  reply.Signature({0x10, 0x7F, 'D', '7', '0', ' '});  // positions 8..14
  reply.At(42, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0xFC});
  reply.At(58, {0xAB}).At(74, {0x00, 0xFF, 0x7F, 0x80});
  InfoLog log;
  ReportChipInfoV850E2(reply.bytes, log);
  EXPECT_THAT(log.Lines(), ElementsAreArray({
                               k49,
                               std::string("Read Chip Silicon Signature,OCD-ID,Security,Option Byte :"),
                               std::string("   06 10 7F 44 37 30 20 0F 10 11 12 13 14 15 16 17 "),
                               std::string("   18 19 1A 1B 1C 1D 1E 1F 20 21 22 23 24 25 26 A7 "),
                               std::string("   A8 A9 01 02 03 04 05 06 07 08 09 0A 0B FC B6 B7 "),
                               std::string("   B8 B9 AB BB BC BD BE BF C0 C1 C2 C3 C4 C5 C6 C7 "),
                               std::string("   C8 C9 00 FF 7F 80 CE CF D0 D1 D2 D3 D4 D5 D6 D7 "),
                               k49,
                               std::string("Chip Name is = D70 "),
                               std::string("Chip OCD-ID:=01 02 03 04 05 06 07 08 09 0A 0B FC "),
                               std::string("Chip Security Byte:=  AB"),
                               std::string("Chip Option Byte:=  00 FF 7F 80"),
                           }));
}

// The fields the command line's result carries say what the report's lines say.
TEST(ChipInfoFacts, SayWhatTheReportSays) {
  const ReplyBytes v850 =
      ReplyBytes().Signature({0x10, 0x7F, 0x04, 'D', '7'}).At(14, {0x7F, 0x7F, 0x03, 0x00}).At(36, {0x1B});
  const ChipInfoFacts a = ReadChipInfoFacts(v850.bytes, 0x90);
  EXPECT_EQ(a.signature, "10 7F 04 44 37");
  EXPECT_EQ(a.chipName, "D7");
  EXPECT_EQ(a.security, "0x1B");
  EXPECT_THAT(a.protection, ElementsAreArray({std::string("芯片已被写保护！")}));
  EXPECT_EQ(a.ocdId, "");

  ReplyBytes e2 = ReplyBytes().Signature({0x10, 0x7F, 'D', '7', '0', ' '});
  e2.At(42, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0xFC});
  e2.At(58, {0xAB}).At(74, {0x00, 0xFF, 0x7F, 0x80});
  const ChipInfoFacts b = ReadChipInfoFacts(e2.bytes, 0xC0);
  EXPECT_EQ(b.chipName, "D70");
  EXPECT_EQ(b.ocdId, "01 02 03 04 05 06 07 08 09 0A 0B FC");
  EXPECT_EQ(b.security, "0xAB");
  EXPECT_EQ(b.optionBytes, "00 FF 7F 80");
  EXPECT_TRUE(b.protection.empty());

  // A selector that carries no security byte has none to report.
  EXPECT_EQ(ReadChipInfoFacts(ReplyBytes().Signature({0x10, 0x7F, 0x20}).bytes, 0x90).security, "");
}

TEST(ChipInfoVariant, ChipTypeCodesFromC0OnGetTheV850E2Report) {
  const ReplyBytes reply = ReplyBytes().Signature({0x10, 0x7F, 0x40});
  for (uint8_t code : {0x00, 0x90, 0x9E, 0xB0, 0xBF, 0xC0, 0xC2, 0xC4, 0xFF}) {
    InfoLog log;
    ReportChipInfo(reply.bytes, code, log);
    EXPECT_EQ(log.Lines().front(), code >= 0xC0 ? k49 : "Silicon Signature=10 7F 40 ") << int(code);
  }
}

}  // namespace
}  // namespace korvex
