// The continuations, driven by a scripted programmer: multi-block transfers, the automatic run,
// read-backs into the images, failures and the single-reply operations.
#include <algorithm>

#include "operations_fixture.h"

namespace korvex {
namespace {

struct TransferCase {
  const char* what;
  void (*setUp)(OperationsTest&);
  void (Operations::*command)();
  uint8_t commandByte;
  size_t frames;
  uint16_t firstCounter;
  const char* endText;
};

void NoSetUp(OperationsTest&) {}
void BlocksTwoToThree(OperationsTest& t) {
  t.state.blockMode = 1;
  t.params.startBlock = 2;
  t.params.endBlock = 3;
}
void DataFlash32(OperationsTest& t) {
  t.params.dataFlashSize = 32;
  t.params.dataFlashExtent = 32;
}

const TransferCase kTransfers[] = {
    {"program 256 KiB", NoSetUp, &Operations::SpdBtnProgClick, kCmdProgramMain, 64, 0,
     "Main Flash编程操作成功！"},
    {"read 256 KiB", NoSetUp, &Operations::ReadMemory1Click, kCmdReadMain, 64, 0,
     "读取芯片Main Flash数据成功！"},
    {"program blocks 2 to 3", BlocksTwoToThree, &Operations::SpdBtnProgClick, kCmdProgramMain, 2, 8,
     "当前块编程操作成功！"},
    {"program data flash", DataFlash32, &Operations::DataFlashWT1Click, kCmdProgramDataFlash, 8, 0,
     "Data Flash编程操作成功！"},
    {"read data flash", DataFlash32, &Operations::DataFlashRD1Click, kCmdReadDataFlash, 8, 0,
     "读取芯片Data Flash数据成功！"},
    {"program E2", NoSetUp, &Operations::E2Program1Click, kCmdProgramE2, 2, 0, "E2 Data 编程操作成功！"},
    {"read E2", NoSetUp, &Operations::E2Read1Click, kCmdReadE2, 2, 0, "读取芯片E2 Data 数据成功！"},
};

TEST_F(OperationsTest, TransfersSendOnePieceOf4KiBPerReplyUpToTheirLimit) {
  for (const TransferCase& c : kTransfers) {
    SCOPED_TRACE(c.what);
    const size_t before = line.writes.size();
    c.setUp(*this);
    (ops.*c.command)();
    EXPECT_EQ(AnswerAll(), c.frames);
    const std::vector<Bytes> frames = SentSince(before);
    ASSERT_EQ(frames.size(), c.frames);
    for (size_t i = 0; i < frames.size(); ++i) {
      EXPECT_EQ(frames[i][0], c.commandByte);
      EXPECT_EQ(Get16(frames[i], 1), c.firstCounter + 4 * i) << "frame " << i;
    }
    EXPECT_TRUE(Logged(c.endText));
    EXPECT_EQ(state.busy, 0);
    EXPECT_EQ(controls.ProgBarX.foreColor, BarColor::Blue);
    EXPECT_EQ(controls.ProgBarX.progress, controls.ProgBarX.maxValue);
    EXPECT_TRUE(dialogs.messages.empty());
    state.blockMode = 0;
  }
}

TEST_F(OperationsTest, ProgressFollowsTheBlockCounter) {
  ops.SpdBtnProgClick();
  Answer(0);
  EXPECT_EQ(controls.ProgBarX.progress, 5);
  ops.E2Read1Click();  // busy: ignored
  Answer(0);
  EXPECT_EQ(controls.ProgBarX.progress, 9);

  AnswerAll();
  ops.E2Read1Click();
  Answer(0, Bytes(4096, 0));
  EXPECT_EQ(controls.ProgBarX.progress, 6) << "the E2 read leads the counter by 2";
}

TEST_F(OperationsTest, AutomaticRunOnAChipThatIsNotBlankErasesProgramsAndVerifies) {
  ops.SpdBtnAutoClick();
  EXPECT_EQ(controls.ProgBarX.maxValue, 1000);
  Answer(kResultNotBlank);
  EXPECT_EQ(state.operationCode, kOpErase);
  EXPECT_EQ(controls.ProgBarX.maxValue, 1200);
  Answer(0);
  EXPECT_EQ(state.operationCode, kOpProgram);
  EXPECT_EQ(controls.ProgBarX.maxValue, 256);
  EXPECT_TRUE(clock.sleeps.empty());
  for (int i = 0; i < 64; ++i) Answer(0);
  EXPECT_EQ(state.operationCode, kOpVerify);
  EXPECT_EQ(controls.ProgBarX.maxValue, 1200);
  EXPECT_EQ(clock.sleeps, std::vector<int>{150}) << "the pause before the verify";
  Answer(0);

  const std::vector<std::string> expected = {"> 自动编程开始......",         "> 芯片查空......",
                                             "芯片Main Flash数据区不为空！", "开始芯片擦除......",
                                             "擦除芯片操作成功！",           "开始Mian Flash数据编程......",
                                             "Main Flash编程操作成功！",     "开始Mian Flash数据校验......",
                                             "Mian Flash数据校验成功！"};
  EXPECT_EQ(Texts(), expected);
  EXPECT_EQ(std::ranges::count(log.Severities(), LogSeverity::Plain), std::ssize(expected))
      << "data found on the way is no failure of the run";
  const std::vector<Bytes> frames = SentSince(0);
  ASSERT_EQ(frames.size(), 67u);
  EXPECT_EQ(Get16(frames[0], 1), kArgBlankCheck);
  EXPECT_EQ(Get16(frames[1], 1), kArgErase);
  EXPECT_EQ(frames[2][0], kCmdProgramMain);
  EXPECT_EQ(Get16(frames[65], 1), 252);
  EXPECT_EQ(frames[66][0], kCmdDevice);
  EXPECT_EQ(Get16(frames[66], 1), kArgVerify);
  EXPECT_EQ(state.busy, 0);
  EXPECT_EQ(controls.ProgBarX.foreColor, BarColor::Blue);
}

TEST_F(OperationsTest, AutomaticRunInBlockModeProgramsExactlyTheBlockRange) {
  state.blockMode = 1;
  params.startBlock = 10;
  params.endBlock = 11;
  ops.SpdBtnAutoClick();
  Answer(0);  // blank
  EXPECT_EQ(AnswerAll(), 3u) << "two 4 KiB blocks, then the verify";
  const std::vector<std::string> texts = Texts();
  EXPECT_EQ(texts[2], "芯片当前块数据区为空！");
  EXPECT_EQ(texts[3], "开始块数据编程...");
  EXPECT_EQ(texts[4], "当前块编程操作成功！");
  EXPECT_EQ(texts.back(), "当前块数据校验成功！");
  EXPECT_EQ(Sent(1)[0], kCmdProgramMain);
  EXPECT_EQ(Get16(Sent(1), 1), 40) << "block 10 of 4 KiB";
  EXPECT_EQ(Get16(Sent(2), 1), 44);
  EXPECT_EQ(Get16(Sent(3), 1), kArgVerify);
  EXPECT_EQ(controls.ProgBarX.foreColor, BarColor::Blue);
}

TEST_F(OperationsTest, NotBlankWithoutAutomaticRunEndsRedWithoutAMessageBox) {
  const struct {
    void (Operations::*command)();
    const char* text;
  } cases[] = {{&Operations::SpdBtnBlankChkClick, "芯片Main Flash数据区不为空！"},
               {&Operations::DataFlashBLCClick, "Data Flash 数据区不空！"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    (ops.*c.command)();
    Answer(kResultNotBlank);
    EXPECT_EQ(Texts().back(), c.text);
    EXPECT_EQ(log.Severities().back(), LogSeverity::Failure) << "the line of a red bar";
    EXPECT_EQ(controls.ProgBarX.foreColor, BarColor::Red);
    EXPECT_EQ(controls.ProgBarX.progress, controls.ProgBarX.maxValue);
    EXPECT_EQ(state.busy, 0);
    EXPECT_TRUE(dialogs.messages.empty());
  }
}

TEST_F(OperationsTest, AFailingResultStopsTheRunWithItsText) {
  const struct {
    uint8_t code;
    const char* text;
  } cases[] = {
      {0x1C, "数据编程错误!"}, {kResultNotBlank, "命令执行失败!"}, {200, "操作失败！错误代码: 0200"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    dialogs.messages.clear();
    ops.SpdBtnProgClick();
    Answer(0);
    Answer(6);  // also a success
    const size_t sent = line.writes.size();
    Answer(c.code);
    EXPECT_EQ(line.writes.size(), sent) << "nothing more is sent";
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], std::make_pair(MessageKind::Error, std::string(c.text)));
    EXPECT_EQ(Texts().back(), c.text);
    EXPECT_EQ(controls.ProgBarX.foreColor, BarColor::Red);
    EXPECT_EQ(state.busy, 0);
  }
}

TEST_F(OperationsTest, AutomaticRunStopsAtTheFailingStep) {
  ops.SpdBtnAutoClick();
  Answer(kResultNotBlank);
  Answer(0x1D);  // the erase fails
  EXPECT_EQ(Texts().back(), "擦除芯片错误!");
  EXPECT_EQ(line.writes.size(), 2u);
  EXPECT_EQ(state.busy, 0);
}

TEST_F(OperationsTest, MainFlashReadBackFillsTheImageThenRefreshes) {
  params.chipTypeCode = 0x93;
  ops.ReadMemory1Click();
  for (uint8_t piece = 0; piece < 64; ++piece) Answer(0, Bytes(4096, piece));
  EXPECT_EQ(mainFlash[0], 0);
  EXPECT_EQ(mainFlash[4096 * 63 + 4095], 63);
  EXPECT_EQ(mainFlash[256 * 1024], 0xFF) << "nothing beyond the chip";
  EXPECT_EQ(hooks, (std::vector<std::string>{"gather", "main", "effective"}));
  EXPECT_EQ(state.fileLoaded, 1);
}

TEST_F(OperationsTest, M16CReadBackStartsAtTheFlashWindow) {
  params.familyCode = kFamilyM16CR32C;
  params.flashSize = 768;
  params.flashStartAddress = 0xFFF40000;
  params.flashEndAddress = 0xFFFFFFFF;
  params.chipTypeCode = 0x90;  // no effective data size outside the V850 family
  ops.ReadMemory1Click();
  EXPECT_EQ(AnswerAll(0x33), 192u);
  EXPECT_EQ(mainFlash[0x3FFFF], 0xFF);
  EXPECT_EQ(mainFlash[0x40000], 0x33);
  EXPECT_EQ(mainFlash[0xFFFFF], 0x33);
  EXPECT_EQ(hooks, (std::vector<std::string>{"gather", "main"}));
}

TEST_F(OperationsTest, E2AndDataFlashReadBacksFillTheirImages) {
  state.fileLoaded = 0;
  params.dataFlashSize = 8;
  params.dataFlashExtent = 8;
  ops.DataFlashRD1Click();
  AnswerAll(0x11);
  EXPECT_EQ(state.fileLoaded, 0) << "a data flash read-back loads no file";
  ops.E2Read1Click();
  AnswerAll(0x22);
  EXPECT_EQ(state.fileLoaded, 1);
  EXPECT_EQ(dataFlash[8191], 0x11);
  EXPECT_EQ(dataFlash[8192], 0x22);
  EXPECT_EQ(dataFlash[16383], 0x22);
  EXPECT_EQ(dataFlash[16384], 0xFF);
  EXPECT_EQ(hooks, (std::vector<std::string>{"gather", "dataflash", "gather", "e2"}));
}

TEST_F(OperationsTest, APartialReadBackLeavesTheImageAsItWasAndLoadsNothing) {
  state.fileLoaded = 0;
  ops.ReadMemory1Click();
  Answer(0, Bytes(4096, 0x44));
  Answer(0x10);  // protected
  EXPECT_EQ(mainFlash[0], 0xFF);
  EXPECT_EQ(mainFlash[4096], 0xFF);
  EXPECT_EQ(state.fileLoaded, 0);
  EXPECT_EQ(Texts().back(), "芯片被保护!");
}

TEST_F(OperationsTest, AReadReplyWithoutItsDataIsMalformed) {
  state.fileLoaded = 0;
  ops.ReadMemory1Click();
  Answer(0, Bytes(100, 0x44));
  EXPECT_EQ(mainFlash[0], 0xFF) << "no stale frame bytes in the image";
  EXPECT_EQ(Texts().back(), "数据包错误！");
  EXPECT_EQ(controls.ProgBarX.foreColor, BarColor::Red);
  EXPECT_EQ(state.fileLoaded, 0);
  EXPECT_EQ(line.writes.size(), 1u);
}

TEST_F(OperationsTest, SingleReplyOperationsLogTheirTextAndEnd) {
  params.dataFlashSize = 32;
  const struct {
    void (Operations::*command)();
    const char* text;
  } cases[] = {
      {&Operations::WriteOption1Click, "Security,OID和Option数据写入成功！"},
      {&Operations::DataFlashERSClick, "Data Flash 区擦除成功！"},
      {&Operations::DataFlashVFYClick, "Data Flash数据校验成功！"},
      {&Operations::E2Erase1Click, "E2 Data 区擦除成功！"},
      {&Operations::DataFlashBLCClick, "Data Flash 数据区为空！"},
      {&Operations::SpdBtnEraseClick, "擦除芯片操作成功！"},
      {&Operations::SpdBtnBlankChkClick, "芯片Main Flash数据区为空！"},
      {&Operations::SpdBtnVerifyClick, "Mian Flash数据校验成功！"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    (ops.*c.command)();
    EXPECT_EQ(AnswerAll(), 1u);
    EXPECT_EQ(Texts().back(), c.text);
    EXPECT_EQ(state.busy, 0);
    EXPECT_EQ(controls.ProgBarX.foreColor, BarColor::Blue);
  }
}

TEST_F(OperationsTest, ChipChecksumIsLoggedPerChipKind) {
  const Bytes sums = {0x78, 0x56, 0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89};
  params.chipTypeCode = 0xC2;
  ops.CheckSum1Click();
  Answer(0, sums);
  params.chipTypeCode = 0x93;
  ops.CheckSum1Click();
  Answer(0, sums);
  const std::vector<std::string> texts = Texts();
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts[texts.size() - 4], "读取当前芯片Main Flash数据校验和为: 0x12345678.");
  EXPECT_EQ(texts[texts.size() - 3], "读取当前芯片Data Flash数据校验和为: 0x89ABCDEF.");
  EXPECT_EQ(texts.back(), "读取当前芯片数据校验和为: 0x1234.");
}

TEST_F(OperationsTest, AChecksumReplyIsReadOnlyWhenItHoldsTheSums) {
  const struct {
    uint8_t chipType;
    size_t dataBytes;
    bool logged;
  } cases[] = {{0x93, 2, false}, {0x93, 4, true}, {0xC2, 4, false}, {0xC2, 8, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << int{c.chipType} << ", " << c.dataBytes << " bytes");
    log.Clear();
    dialogs.messages.clear();
    params.chipTypeCode = c.chipType;
    ops.CheckSum1Click();
    Answer(0, Bytes(c.dataBytes, 0x11));
    const std::vector<std::string> texts = Texts();
    const bool sumLogged =
        std::ranges::any_of(texts, [](const std::string& t) { return t.find("校验和为") != t.npos; });
    EXPECT_EQ(sumLogged, c.logged) << "the frame buffer's own bytes are never shown as the chip's sum";
    EXPECT_EQ(controls.ProgBarX.foreColor, c.logged ? BarColor::Blue : BarColor::Red);
    EXPECT_EQ(dialogs.messages.empty(), c.logged);
    if (!c.logged) {
      EXPECT_EQ(texts.back(), "数据包错误！");
    }
  }
}

TEST_F(OperationsTest, DataFlashAndE2PagesAreLoggedWithTheCounterAfterEach) {
  params.dataFlashSize = 16;
  params.dataFlashExtent = 16;
  ops.DataFlashWT1Click();
  AnswerAll();
  ops.E2Program1Click();
  AnswerAll();
  const std::vector<std::string> expected = {
      "> 写芯片Data Flash 数据......", "Data Flash Page = 4",  "Data Flash Page = 8",
      "Data Flash Page = 12",          "Data Flash Page = 16", "Data Flash编程操作成功！",
      "> 编程芯片E2 Data数据......",   "E2 Data Page = 4",     "E2 Data Page = 8",
      "E2 Data 编程操作成功！"};
  EXPECT_EQ(Texts(), expected);
}

TEST_F(OperationsTest, AChipInformationReplyShorterThanItsFieldsEndsRed) {
  params.chipTypeCode = 0x93;
  for (size_t dataBytes : {size_t{0}, size_t{30}}) {
    SCOPED_TRACE(dataBytes);
    log.Clear();
    dialogs.messages.clear();
    ops.ReadChipSignature1Click();
    Answer(0, Bytes(dataBytes, 0x11));
    EXPECT_EQ(controls.ProgBarX.foreColor, BarColor::Red);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"数据包错误！"});
    EXPECT_FALSE(Logged("读取芯片信息数据成功！"));
    EXPECT_EQ(Texts().back(), "数据包错误！") << "no report from the frame buffer's own bytes";
  }
}

TEST_F(OperationsTest, ChipInformationIsReportedWithSevenBitBytes) {
  params.chipTypeCode = 0x93;
  Bytes info(31, 0);
  info[0] = 0x84;  // signature length 4, with the top bit the reply may carry
  info[1] = 0x90;
  info[2] = 0xFF;
  info[3] = 0x84;
  info[4] = 0x90;
  ops.ReadChipSignature1Click();
  Answer(0, info);
  const std::vector<std::string> texts = Texts();
  const auto done = std::find(texts.begin(), texts.end(), "读取芯片信息数据成功！");
  ASSERT_NE(done, texts.end());
  ASSERT_NE(done + 1, texts.end());
  EXPECT_EQ(done[1], "Silicon Signature=10 7F 04 10 ");
  EXPECT_EQ(state.busy, 0);
}

TEST_F(OperationsTest, DownloadSendsTheConfigurationThenMainFlashThenDataFlash) {
  const struct {
    uint8_t dataFlashPresent;
    size_t frames;
    std::vector<std::string> texts;
  } cases[] = {
      {1,
       1 + 64 + 8,
       {"> 开始数据下载......", "主程序数据下载成功！", "开始下载Data Flash数据......",
        "Data Flash 数据下载成功！"}},
      {0, 1 + 64, {"> 开始数据下载......", "主程序数据下载成功！"}},
  };
  params.dataFlashSize = 32;
  params.dataFlashExtent = 32;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dataFlashPresent ? "with data flash" : "without data flash");
    log.Clear();
    line.writes.clear();
    answered = 0;
    state.dataFlashPresent = c.dataFlashPresent;
    ops.SpdBtnDownLoadClick();
    EXPECT_EQ(AnswerAll(), c.frames);
    const std::vector<Bytes> frames = SentSince(0);
    EXPECT_EQ(frames[0][0], kConfigCommand);
    for (size_t i = 1; i < frames.size(); ++i) {
      EXPECT_EQ(frames[i][0], kCmdDownload);
      // Data flash pieces are numbered on from the end of the main flash.
      EXPECT_EQ(Get16(frames[i], 1), 4 * (i - 1)) << "frame " << i;
    }
    EXPECT_EQ(Texts(), c.texts);
    EXPECT_EQ(state.busy, 0);
    EXPECT_EQ(controls.ProgBarX.foreColor, BarColor::Blue);
    EXPECT_EQ(controls.ProgBarX.maxValue, c.dataFlashPresent ? 32 : 256);
  }
}

}  // namespace
}  // namespace korvex
