// The operation commands: preconditions in order, what each stores and logs, and its first frame.
#include "operations_fixture.h"

namespace korvex {
namespace {

struct CommandCase {
  const char* what;
  void (Operations::*command)();
  uint8_t commandByte;
  uint16_t argument;
  uint8_t operationCode;
  uint16_t progressMax;
  uint16_t blockCount;  // the operation block count after the command
  std::vector<std::string> logLines;
};

// Flash size 256, data flash extent 32.
const CommandCase kCommands[] = {
    {"erase", &Operations::SpdBtnEraseClick, 0x93, 3, 19, 1000, 256, {"> 芯片擦除......"}},
    {"blank check", &Operations::SpdBtnBlankChkClick, 0x93, 5, 21, 1000, 256, {"> 芯片Mian Flash查空......"}},
    {"program", &Operations::SpdBtnProgClick, 0x95, 0, 23, 256, 256, {"> 芯片Main数据区编程......"}},
    {"verify", &Operations::SpdBtnVerifyClick, 0x93, 0x33, 25, 556, 256, {"> 芯片Main Falsh数据校验......"}},
    {"data flash erase",
     &Operations::DataFlashERSClick,
     0x93,
     0x13,
     35,
     1000,
     32,
     {"> Data Flash数据区擦除......"}},
    {"data flash blank check",
     &Operations::DataFlashBLCClick,
     0x93,
     0x15,
     37,
     1000,
     32,
     {"> Data Falsh数据区查空......"}},
    {"data flash program",
     &Operations::DataFlashWT1Click,
     0x99,
     0,
     39,
     32,
     32,
     {"> 写芯片Data Flash 数据......"}},
    {"data flash verify",
     &Operations::DataFlashVFYClick,
     0x93,
     0x53,
     41,
     256,
     32,
     {"> 芯片Data Flash数据校验......"}},
    {"checksum", &Operations::CheckSum1Click, 0x93, 0x73, 57, 556, 256, {"> 读取Main Falsh数据校验和......"}},
    {"automatic run",
     &Operations::SpdBtnAutoClick,
     0x93,
     5,
     21,
     1000,
     256,
     {"> 自动编程开始......", "> 芯片查空......"}},
    {"read main flash", &Operations::ReadMemory1Click, 0x9B, 0, 16, 256, 256, {"> 读取芯片Main Flash......"}},
    {"read data flash", &Operations::DataFlashRD1Click, 0x9D, 0, 32, 32, 32, {"> 读取芯片Data Flash......"}},
    {"read chip information",
     &Operations::ReadChipSignature1Click,
     0x9E,
     0,
     48,
     500,
     256,
     {"> 读取芯片Silicon Signature......"}},
    {"write option data",
     &Operations::WriteOption1Click,
     0x93,
     0x6A,
     26,
     500,
     256,
     {"> Write Chip Option Data......"}},
    {"E2 erase", &Operations::E2Erase1Click, 0x93, 0x23, 67, 500, 8, {"> 擦除芯片E2 Data 数据......"}},
    {"E2 program", &Operations::E2Program1Click, 0x96, 0, 71, 8, 8, {"> 编程芯片E2 Data数据......"}},
    {"E2 read", &Operations::E2Read1Click, 0x97, 0, 73, 8, 8, {"> 读取芯片E2 Data数据......"}},
};

TEST_F(OperationsTest, EachCommandGathersStartsLogsAndSendsItsFirstFrame) {
  params.dataFlashSize = 32;
  params.dataFlashExtent = 32;
  for (const CommandCase& c : kCommands) {
    SCOPED_TRACE(c.what);
    state.busy = 0;
    state.automaticRun = 7;  // neither 0 nor 1: shows whether the command sets it
    hooks.clear();
    const size_t logged = log.Count();
    const size_t sent = line.writes.size();
    (ops.*c.command)();
    ASSERT_EQ(line.writes.size(), sent + 1);
    const Bytes frame = Last();
    EXPECT_EQ(frame[0], c.commandByte);
    EXPECT_EQ(Get16(frame, 1), c.argument);
    EXPECT_EQ(state.operationCode, c.operationCode);
    const bool keepsAutoFlag = c.operationCode == kOpReadChipInfo || c.operationCode == kOpWriteOption;
    EXPECT_EQ(state.automaticRun, keepsAutoFlag                                                ? 7
                                  : c.operationCode == kOpBlankCheck && c.logLines.size() == 2 ? 1
                                                                                               : 0);
    EXPECT_EQ(controls.ProgBarX.maxValue, c.progressMax);
    EXPECT_EQ(link.operationBlockCount, c.blockCount);
    EXPECT_EQ(state.busy, 1);
    EXPECT_EQ(hooks, std::vector<std::string>{"gather"});
    EXPECT_EQ(std::vector<std::string>(log.Lines().begin() + static_cast<std::ptrdiff_t>(logged),
                                       log.Lines().end()),
              c.logLines);
  }
}

TEST_F(OperationsTest, BlockModeCommandsLogTheirBlockText) {
  SetChecked(controls, controls.RadioBtnBLK, true);
  const struct {
    void (Operations::*command)();
    const char* text;
  } cases[] = {{&Operations::SpdBtnEraseClick, "> 芯片块擦除......"},
               {&Operations::SpdBtnBlankChkClick, "> 芯片块查空......"},
               {&Operations::SpdBtnVerifyClick, "> 芯片块数据校验......"},
               {&Operations::CheckSum1Click, "> 读取芯片块数据校验和......"}};
  for (const auto& c : cases) {
    state.busy = 0;
    (ops.*c.command)();
    EXPECT_EQ(log.Lines().back(), c.text);
  }
}

TEST_F(OperationsTest, BlockModeProgramStartsAtTheRangeWithItsOwnBudget) {
  state.blockMode = 1;  // as the gathering leaves it
  params.blockSize = 2048;
  params.startBlock = 4;
  params.endBlock = 7;
  ops.SpdBtnProgClick();
  EXPECT_EQ(state.operationCode, kOpProgramRange);
  EXPECT_EQ(controls.ProgBarX.maxValue, 8);
  EXPECT_EQ(link.blockCounter, 8);
  EXPECT_EQ(Get16(Last(), 1), 8);
  EXPECT_EQ(log.Lines().back(), "> 芯片块数据区编程......");
}

struct PreconditionCase {
  const char* what;
  uint8_t fileLoaded, chipConfirmed, deviceConnected;
  void (Operations::*command)();
  MessageKind kind;
  const char* text;
};

const PreconditionCase kPreconditions[] = {
    {"program without file or chip", 0, 0, 1, &Operations::SpdBtnProgClick, MessageKind::Information,
     "请加载目标文件！"},
    {"blank check without file or chip", 0, 0, 1, &Operations::SpdBtnBlankChkClick, MessageKind::Information,
     "请选择并确认芯片型号！"},
    {"blank check without programmer", 0, 1, 0, &Operations::SpdBtnBlankChkClick, MessageKind::Warning,
     "请刷新并连接设备！"},
    {"auto without file", 0, 1, 1, &Operations::SpdBtnAutoClick, MessageKind::Information,
     "请加载目标文件！"},
    {"chip information without chip", 1, 0, 1, &Operations::ReadChipSignature1Click, MessageKind::Information,
     "请选择并确认芯片型号！"},
    {"E2 read without programmer", 1, 1, 0, &Operations::E2Read1Click, MessageKind::Warning,
     "请刷新并连接设备！"},
};

TEST_F(OperationsTest, AMissingPreconditionShowsItsMessageAndChangesNothing) {
  for (const PreconditionCase& c : kPreconditions) {
    SCOPED_TRACE(c.what);
    dialogs.messages.clear();
    hooks.clear();
    state.fileLoaded = c.fileLoaded;
    state.chipConfirmed = c.chipConfirmed;
    state.deviceConnected = c.deviceConnected;
    state.operationCode = 99;
    (ops.*c.command)();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], std::make_pair(c.kind, std::string(c.text)));
    EXPECT_TRUE(hooks.empty()) << "no gathering";
    EXPECT_EQ(state.operationCode, 99);
    EXPECT_EQ(state.busy, 0);
    EXPECT_TRUE(line.writes.empty());
    EXPECT_TRUE(log.Lines().empty());
  }
}

TEST_F(OperationsTest, ACommandDuringARunIsIgnoredSilently) {
  ops.SpdBtnBlankChkClick();
  ops.SpdBtnBlankChkClick();
  ops.SpdBtnProgClick();
  EXPECT_EQ(line.writes.size(), 1u);
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(state.operationCode, kOpBlankCheck);
}

// They would abandon the running operation, which would then end blue with nothing done.
TEST_F(OperationsTest, ChipInformationAndOptionWriteWaitForARunningOperation) {
  ops.SpdBtnProgClick();
  Answer(0);
  ops.ReadChipSignature1Click();
  ops.WriteOption1Click();
  EXPECT_EQ(line.writes.size(), 2u);
  EXPECT_EQ(Last()[0], kCmdProgramMain);
  EXPECT_EQ(state.operationCode, kOpProgram);
  EXPECT_EQ(state.busy, 1);
}

TEST_F(OperationsTest, ASettingThatDoesNotGatherSendsNoFrameAndEndsRed) {
  settingsGather = false;
  for (void (Operations::*command)() : {&Operations::SpdBtnAutoClick, &Operations::SpdBtnProgClick,
                                        &Operations::SpdBtnEraseClick, &Operations::SpdBtnDownLoadClick,
                                        &Operations::E2Program1Click, &Operations::ReadChipSignature1Click}) {
    controls.ProgBarX.foreColor = BarColor::Blue;
    (ops.*command)();
    EXPECT_TRUE(line.writes.empty());
    EXPECT_EQ(state.busy, 0);
    EXPECT_EQ(controls.ProgBarX.foreColor, BarColor::Red);
  }
  EXPECT_TRUE(log.Lines().empty()) << "the gathering logs why; the command adds nothing";
}

TEST_F(OperationsTest, AnAreaWhoseFileFailedIsNotSent) {
  params.dataFlashSize = 32;
  params.dataFlashExtent = 32;
  state.dataFlashPresent = 1;
  const struct {
    uint8_t WorkbenchState::*failed;
    void (Operations::*command)();
    const char* text;
  } cases[] = {
      {&WorkbenchState::dataFlashLoadFailed, &Operations::DataFlashWT1Click,
       "Data Flash数据文件未能加载，请重新加载！"},
      {&WorkbenchState::dataFlashLoadFailed, &Operations::DataFlashVFYClick,
       "Data Flash数据文件未能加载，请重新加载！"},
      {&WorkbenchState::dataFlashLoadFailed, &Operations::SpdBtnDownLoadClick,
       "Data Flash数据文件未能加载，请重新加载！"},
      {&WorkbenchState::e2LoadFailed, &Operations::E2Program1Click, "E2数据文件未能加载，请重新加载！"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    dialogs.messages.clear();
    state.*k.failed = 1;
    (ops.*k.command)();
    EXPECT_TRUE(line.writes.empty());
    EXPECT_EQ(dialogs.messages,
              (std::vector<std::pair<MessageKind, std::string>>{{MessageKind::Information, k.text}}));
    state.*k.failed = 0;
  }
  // The main flash does not depend on them.
  state.dataFlashLoadFailed = state.e2LoadFailed = 1;
  ops.SpdBtnAutoClick();
  EXPECT_EQ(line.writes.size(), 1u);
}

TEST_F(OperationsTest, DataFlashCommandsWithoutDataFlash) {
  params.dataFlashSize = 0;
  ops.DataFlashWT1Click();
  ops.DataFlashRD1Click();
  EXPECT_TRUE(line.writes.empty()) << "program and read need a data flash";
  EXPECT_TRUE(dialogs.messages.empty());
  ops.DataFlashERSClick();
  EXPECT_EQ(line.writes.size(), 1u) << "erase, blank check and verify do not check";
}

TEST_F(OperationsTest, ToolButtonsAndMenuEntriesRunTheirCommands) {
  korvex::Run(controls.SpdBtnBlankChk.onClick);
  EXPECT_EQ(state.operationCode, kOpBlankCheck);
  state.busy = 0;
  korvex::Run(controls.DataFlashPRG.onClick);
  EXPECT_EQ(state.operationCode, kOpBlankCheck) << "no data flash: ignored";
  korvex::Run(controls.SpdBtnRdE2x.onClick);
  EXPECT_EQ(state.operationCode, kOpReadE2);
  state.busy = 0;
  korvex::Run(controls.Program1.onClick);
  EXPECT_EQ(state.operationCode, kOpProgram);
}

TEST_F(OperationsTest, DownloadGathersBeforeItsChecksAndAsksWithInformation) {
  const struct {
    uint8_t fileLoaded, chipConfirmed, deviceConnected;
    const char* text;
  } cases[] = {
      {0, 0, 0, "请加载目标文件！"}, {1, 0, 0, "请选择并确认芯片型号！"}, {1, 1, 0, "请连接好设备！"}};
  random.values = {0x1A5, 0x1A5, 0x1A5};  // taken modulo 256
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    dialogs.messages.clear();
    hooks.clear();
    state.fileLoaded = c.fileLoaded;
    state.chipConfirmed = c.chipConfirmed;
    state.deviceConnected = c.deviceConnected;
    ops.SpdBtnDownLoadClick();
    EXPECT_EQ(dialogs.messages,
              (std::vector<std::pair<MessageKind, std::string>>{{MessageKind::Information, c.text}}));
    EXPECT_EQ(hooks, std::vector<std::string>{"gather"});
    EXPECT_TRUE(line.writes.empty());
  }
  EXPECT_EQ(random.ranges.front(), 256) << "the download random byte comes first";
  EXPECT_EQ(params.downloadRandomByte, 0xA5);
}

TEST_F(OperationsTest, DownloadSendsTheWindowTextsInTheCodePage) {
  controls.ProductEdit.text = "car.hex";
  random.values = {1, 0x0102};  // download random byte, then the frame's argument
  ops.SpdBtnDownLoadClick();
  Bytes frame = Last();
  EXPECT_EQ(Get16(frame, 1), 0x0102);
  EXPECT_EQ(random.ranges, (std::vector<int>{256, 65535, 256, 256}))
      << "random byte, the argument 0..65534, then the frame's two random bytes";
  const uint8_t scramble = ConfigScrambleByte(0x0102);
  std::string product;
  for (size_t i = 152; i < 184 && (frame[i] ^ scramble); ++i)
    product += static_cast<char>(frame[i] ^ scramble);
  EXPECT_EQ(product, "<car.hex>");
  EXPECT_EQ(log.Lines().back(), "> 开始数据下载......");
  EXPECT_EQ(state.operationCode, kOpDownload);
  EXPECT_EQ(controls.ProgBarX.maxValue, 256);
}

}  // namespace
}  // namespace korvex
