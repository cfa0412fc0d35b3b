// The operation commands: one row per button or menu entry. Each checks its preconditions,
// gathers the settings, stores its operation code, starts the operation and sends the first
// frame; the continuations do the rest.
#include "workbench/operations.h"

namespace korvex {

namespace {

// Preconditions, checked in this order.
enum Check : unsigned {
  kFile = 1,            // an object file is loaded
  kChip = 2,            // a chip is confirmed
  kDevice = 4,          // the programmer is connected
  kNotBusy = 8,         // no operation runs
  kDataFlash = 16,      // the chip has a data flash
  kDataFlashFile = 32,  // the data flash image is not from a file that failed to load
  kE2File = 64,         // the E2 image is not from a file that failed to load
};

enum class Progress { FlashSize, FlashSizePlus300, DataFlashExtent, Fixed, BlockRange };
enum class Count { Unchanged, DataFlashExtent, E2 };
enum class FirstFrame { Command, MainFlashBlock, DataFlashPage, E2Page };

constexpr int kAutoUnchanged = -1;
// The configuration frame's argument: 0 .. 65534.
constexpr int kConfigArgumentRange = 65535;
// The E2 area is 8 KiB: two 4 KiB pieces.
constexpr uint16_t kE2KiB = 8;

constexpr const char* kNoFileText = "请加载目标文件！";
constexpr const char* kNoChipText = "请选择并确认芯片型号！";
constexpr const char* kNoDeviceText = "请刷新并连接设备！";
constexpr const char* kDownloadNoDeviceText = "请连接好设备！";
constexpr const char* kDataFlashNotLoadedText = "Data Flash数据文件未能加载，请重新加载！";
constexpr const char* kE2NotLoadedText = "E2数据文件未能加载，请重新加载！";

}  // namespace

struct Operations::CommandRow {
  unsigned checks;
  uint8_t operationCode;
  int automaticRun;  // 0, 1 or kAutoUnchanged
  Progress progress;
  uint16_t fixedProgress;
  Count count;
  const char* logWholeChip;  // in block mode logBlock instead, when given
  const char* logBlock;
  const char* logSecond;
  FirstFrame first;
  uint8_t command;
  uint16_t argument;
};

// clang-format off
static constexpr Operations::CommandRow kErase{kChip | kDevice | kNotBusy, kOpErase, 0, Progress::Fixed, 1000,
    Count::Unchanged, "> 芯片擦除......", "> 芯片块擦除......", nullptr, FirstFrame::Command, kCmdDevice, kArgErase};
static constexpr Operations::CommandRow kBlankCheck{kChip | kDevice | kNotBusy, kOpBlankCheck, 0, Progress::Fixed, 1000,
    Count::Unchanged, "> 芯片Mian Flash查空......", "> 芯片块查空......", nullptr, FirstFrame::Command, kCmdDevice,
    kArgBlankCheck};
static constexpr Operations::CommandRow kProgram{kFile | kChip | kDevice | kNotBusy, kOpProgram, 0, Progress::FlashSize, 0,
    Count::Unchanged, "> 芯片Main数据区编程......", nullptr, nullptr, FirstFrame::MainFlashBlock, kCmdProgramMain, 0};
static constexpr Operations::CommandRow kProgramRange{kFile | kChip | kDevice | kNotBusy, kOpProgramRange, 0,
    Progress::BlockRange, 0, Count::Unchanged, "> 芯片块数据区编程......", nullptr, nullptr, FirstFrame::MainFlashBlock,
    kCmdProgramMain, 0};
static constexpr Operations::CommandRow kVerify{kFile | kChip | kDevice | kNotBusy, kOpVerify, 0, Progress::FlashSizePlus300,
    0, Count::Unchanged, "> 芯片Main Falsh数据校验......", "> 芯片块数据校验......", nullptr, FirstFrame::Command, kCmdDevice,
    kArgVerify};
static constexpr Operations::CommandRow kDataFlashErase{kChip | kDevice | kNotBusy, kOpDataFlashErase, 0, Progress::Fixed,
    1000, Count::DataFlashExtent, "> Data Flash数据区擦除......", nullptr, nullptr, FirstFrame::Command, kCmdDevice,
    kArgDataFlashErase};
static constexpr Operations::CommandRow kDataFlashBlankCheck{kChip | kDevice | kNotBusy, kOpDataFlashBlankCheck, 0,
    Progress::Fixed, 1000, Count::DataFlashExtent, "> Data Falsh数据区查空......", nullptr, nullptr, FirstFrame::Command,
    kCmdDevice, kArgDataFlashBlankCheck};
static constexpr Operations::CommandRow kDataFlashProgram{kFile | kChip | kDevice | kNotBusy | kDataFlash | kDataFlashFile,
    kOpDataFlashProgram, 0, Progress::DataFlashExtent, 0, Count::DataFlashExtent, "> 写芯片Data Flash 数据......", nullptr,
    nullptr, FirstFrame::DataFlashPage, kCmdProgramDataFlash, 0};
static constexpr Operations::CommandRow kDataFlashVerify{kFile | kChip | kDevice | kNotBusy | kDataFlashFile, kOpDataFlashVerify, 0,
    Progress::FlashSize, 0, Count::DataFlashExtent, "> 芯片Data Flash数据校验......", nullptr, nullptr, FirstFrame::Command,
    kCmdDevice, kArgDataFlashVerify};
static constexpr Operations::CommandRow kChecksum{kChip | kDevice | kNotBusy, kOpChecksum, 0, Progress::FlashSizePlus300, 0,
    Count::Unchanged, "> 读取Main Falsh数据校验和......", "> 读取芯片块数据校验和......", nullptr, FirstFrame::Command,
    kCmdDevice, kArgChecksum};
static constexpr Operations::CommandRow kAuto{kFile | kChip | kDevice | kNotBusy, kOpBlankCheck, 1, Progress::Fixed, 1000,
    Count::Unchanged, "> 自动编程开始......", nullptr, "> 芯片查空......", FirstFrame::Command, kCmdDevice, kArgBlankCheck};
static constexpr Operations::CommandRow kReadMain{kChip | kDevice | kNotBusy, kOpReadMain, 0, Progress::FlashSize, 0,
    Count::Unchanged, "> 读取芯片Main Flash......", nullptr, nullptr, FirstFrame::Command, kCmdReadMain, 0};
static constexpr Operations::CommandRow kReadDataFlash{kChip | kDevice | kNotBusy | kDataFlash, kOpReadDataFlash, 0,
    Progress::DataFlashExtent, 0, Count::DataFlashExtent, "> 读取芯片Data Flash......", nullptr, nullptr,
    FirstFrame::Command, kCmdReadDataFlash, 0};
static constexpr Operations::CommandRow kReadChipInfo{kChip | kDevice | kNotBusy, kOpReadChipInfo, kAutoUnchanged, Progress::Fixed,
    500, Count::Unchanged, "> 读取芯片Silicon Signature......", nullptr, nullptr, FirstFrame::Command, kCmdReadChipInfo, 0};
static constexpr Operations::CommandRow kWriteOption{kChip | kDevice | kNotBusy, kOpWriteOption, kAutoUnchanged, Progress::Fixed, 500,
    Count::Unchanged, "> Write Chip Option Data......", nullptr, nullptr, FirstFrame::Command, kCmdDevice, kArgWriteOption};
static constexpr Operations::CommandRow kE2Erase{kChip | kDevice | kNotBusy, kOpE2Erase, 0, Progress::Fixed, 500, Count::E2,
    "> 擦除芯片E2 Data 数据......", nullptr, nullptr, FirstFrame::Command, kCmdDevice, kArgE2Erase};
static constexpr Operations::CommandRow kE2Program{kChip | kDevice | kNotBusy | kE2File, kOpE2Program, 0, Progress::Fixed, kE2KiB,
    Count::E2, "> 编程芯片E2 Data数据......", nullptr, nullptr, FirstFrame::E2Page, kCmdProgramE2, 0};
static constexpr Operations::CommandRow kReadE2{kChip | kDevice | kNotBusy, kOpReadE2, 0, Progress::Fixed, kE2KiB, Count::E2,
    "> 读取芯片E2 Data数据......", nullptr, nullptr, FirstFrame::Command, kCmdReadE2, 0};
// clang-format on

bool Operations::Preconditions(unsigned checks) {
  if ((checks & kFile) && !state_.fileLoaded) {
    dialogs_.ShowMessage(MessageKind::Information, kNoFileText);
    return false;
  }
  if ((checks & kChip) && !state_.chipConfirmed) {
    dialogs_.ShowMessage(MessageKind::Information, kNoChipText);
    return false;
  }
  if ((checks & kDevice) && !state_.deviceConnected) {
    dialogs_.ShowMessage(MessageKind::Warning, kNoDeviceText);
    return false;
  }
  if ((checks & kNotBusy) && state_.busy) return false;
  if ((checks & kDataFlash) && params_.dataFlashSize == 0) return false;
  return AreasLoaded(checks);
}

// The data flash and E2 areas an operation sends; a file of them that failed refuses it.
bool Operations::AreasLoaded(unsigned checks) {
  if ((checks & kDataFlashFile) && state_.dataFlashLoadFailed) {
    dialogs_.ShowMessage(MessageKind::Information, kDataFlashNotLoadedText);
    return false;
  }
  if ((checks & kE2File) && state_.e2LoadFailed) {
    dialogs_.ShowMessage(MessageKind::Information, kE2NotLoadedText);
    return false;
  }
  return true;
}

// A setting that does not gather stops the operation before its first frame: the gathering
// has logged which and why; the bar shows the failure.
bool Operations::GatherSettings() {
  if (!hooks_.gatherSettings || hooks_.gatherSettings()) return true;
  link_.EndOperation(true);
  return false;
}

uint16_t Operations::ProgressMax(const CommandRow& row) const {
  switch (row.progress) {
    case Progress::FlashSize:
      return params_.flashSize;
    case Progress::FlashSizePlus300:
      return static_cast<uint16_t>(params_.flashSize + 300);
    case Progress::DataFlashExtent:
      return params_.dataFlashExtent;
    case Progress::Fixed:
      return row.fixedProgress;
    case Progress::BlockRange:
      return BlockRangeKiB();
  }
  return 0;
}

uint16_t Operations::BlockRangeKiB() const {
  return static_cast<uint16_t>((params_.endBlock - params_.startBlock + 1u) * params_.blockSize / 1024);
}

uint16_t Operations::BlockRangeFirstKiB() const {
  return static_cast<uint16_t>(uint32_t{params_.startBlock} * params_.blockSize / 1024);
}

void Operations::SendFirstFrame(const CommandRow& row) {
  switch (row.first) {
    case FirstFrame::Command:
      commands_.SendCommand(row.command, row.command == kCmdDevice ? row.argument : link_.blockCounter);
      break;
    case FirstFrame::MainFlashBlock:
      commands_.SendMainFlashBlock();
      break;
    case FirstFrame::DataFlashPage:
      commands_.SendDataFlashPage();
      break;
    case FirstFrame::E2Page:
      commands_.SendE2Page();
      break;
  }
}

void Operations::RunCommand(const CommandRow& row) {
  if (!Preconditions(row.checks) || !GatherSettings()) return;
  StartCommand(row);
}

// Steps after the gathering: operation code, start, counters, log, first frame.
void Operations::StartCommand(const CommandRow& row) {
  if (hooks_.mayStart && !hooks_.mayStart(row.operationCode, row.automaticRun == 1)) return;
  state_.operationCode = row.operationCode;
  if (row.automaticRun != kAutoUnchanged) state_.automaticRun = static_cast<uint8_t>(row.automaticRun);
  link_.StartOperation(ProgressMax(row));
  if (row.progress == Progress::BlockRange) link_.blockCounter = BlockRangeFirstKiB();
  if (row.count == Count::DataFlashExtent) link_.operationBlockCount = params_.dataFlashExtent;
  if (row.count == Count::E2) link_.operationBlockCount = kE2KiB;
  log_.Append(row.logBlock && controls_.RadioBtnBLK.checked ? row.logBlock : row.logWholeChip);
  if (row.logSecond) log_.Append(row.logSecond);
  SendFirstFrame(row);
}

void Operations::SpdBtnEraseClick() { RunCommand(kErase); }
void Operations::SpdBtnBlankChkClick() { RunCommand(kBlankCheck); }
void Operations::SpdBtnVerifyClick() { RunCommand(kVerify); }
void Operations::SpdBtnAutoClick() { RunCommand(kAuto); }
void Operations::DataFlashERSClick() { RunCommand(kDataFlashErase); }
void Operations::DataFlashBLCClick() { RunCommand(kDataFlashBlankCheck); }
void Operations::DataFlashWT1Click() { RunCommand(kDataFlashProgram); }
void Operations::DataFlashVFYClick() { RunCommand(kDataFlashVerify); }
void Operations::CheckSum1Click() { RunCommand(kChecksum); }
void Operations::ReadMemory1Click() { RunCommand(kReadMain); }
void Operations::DataFlashRD1Click() { RunCommand(kReadDataFlash); }
void Operations::ReadChipSignature1Click() { RunCommand(kReadChipInfo); }
void Operations::WriteOption1Click() { RunCommand(kWriteOption); }
void Operations::E2Erase1Click() { RunCommand(kE2Erase); }
void Operations::E2Program1Click() { RunCommand(kE2Program); }
void Operations::E2Read1Click() { RunCommand(kReadE2); }

// Whole chip or block range: the mode the settings gathering finds decides the row.
void Operations::SpdBtnProgClick() {
  if (!Preconditions(kProgram.checks) || !GatherSettings()) return;
  StartCommand(state_.blockMode ? kProgramRange : kProgram);
}

// The download gathers first (it needs the random byte in the configuration frame), and all its
// messages are of kind information.
void Operations::SpdBtnDownLoadClick() {
  params_.downloadRandomByte = static_cast<uint8_t>(random_.Next(256));
  if (!GatherSettings()) return;
  const char* missing = !state_.fileLoaded        ? kNoFileText
                        : !state_.chipConfirmed   ? kNoChipText
                        : !state_.deviceConnected ? kDownloadNoDeviceText
                                                  : nullptr;
  if (missing) {
    dialogs_.ShowMessage(MessageKind::Information, missing);
    return;
  }
  if (state_.busy || (state_.dataFlashPresent && !AreasLoaded(kDataFlashFile))) return;
  if (hooks_.mayStart && !hooks_.mayStart(kOpDownload, false)) return;
  state_.operationCode = kOpDownload;
  link_.StartOperation(params_.flashSize);
  log_.Append("> 开始数据下载......");
  commands_.SendConfigFrame(kConfigCommand, static_cast<uint16_t>(random_.Next(kConfigArgumentRange)),
                            ConfigInputs());
}

ConfigFrameInputs Operations::ConfigInputs() const {
  const auto codePage = [this](const std::string& text) {
    return hooks_.toCodePage ? hooks_.toCodePage(text) : text;
  };
  return {codePage(controls_.MCUNameEdit.text), codePage(controls_.ProductEdit.text),
          codePage(controls_.VerEdit.text),     codePage(controls_.DateEdit.text),
          controls_.SpEditInTim.value,          controls_.SpEditOfTim.value};
}

}  // namespace korvex
