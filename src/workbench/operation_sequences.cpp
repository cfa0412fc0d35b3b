// The continuations: what each reply of a running operation leads to. Multi-block transfers
// advance 4 KiB per reply; stages of one operation (download, automatic run) start the next
// stage themselves.
#include <algorithm>
#include <cstring>

#include "codec/codec.h"
#include "common/byte_order.h"
#include "common/text_format.h"
#include "workbench/chip_info_report.h"
#include "workbench/operations.h"

namespace korvex {

namespace {

constexpr uint16_t kPieceKiB = kDataBytes / 1024;
// Budgets of the progress bar for stages an automatic run starts: 12 s at one step per tick.
constexpr uint16_t kAutoEraseProgress = 1200;
constexpr uint16_t kAutoVerifyProgress = 1200;
// The chip information reply: bytes 8..38 carry 7-bit values.
constexpr size_t kChipInfoFirst = 8;
constexpr size_t kChipInfoLast = 38;
constexpr uint8_t kFirstV850E2Type = 0xC0;
// The checksum reply: two CRC-32s on the V850E2 chips, else the 16-bit sum read from bytes 10, 11.
constexpr size_t kChecksumCrcBytes = 8;
constexpr size_t kChecksumSumBytes = 4;

bool Succeeded(uint8_t result) { return result == kResultOk || result == kResultDone; }

}  // namespace

void Operations::RegisterContinuations() {
  const struct {
    uint8_t code;
    void (Operations::*done)(uint8_t);
  } kContinuations[] = {
      {kOpDownload, &Operations::DownloadStartDone},
      {kOpDownloadMain, &Operations::DownloadMainDone},
      {kOpDownloadDataFlash, &Operations::DownloadDataFlashDone},
      {kOpReadMain, &Operations::ReadMainDone},
      {kOpErase, &Operations::EraseDone},
      {kOpBlankCheck, &Operations::BlankCheckDone},
      {kOpProgram, &Operations::ProgramDone},
      {kOpVerify, &Operations::VerifyDone},
      {kOpReadDataFlash, &Operations::ReadDataFlashDone},
      {kOpDataFlashBlankCheck, &Operations::DataFlashBlankCheckDone},
      {kOpDataFlashProgram, &Operations::DataFlashProgramDone},
      {kOpReadChipInfo, &Operations::ChipInfoDone},
      {kOpProgramRange, &Operations::ProgramRangeDone},
      {kOpChecksum, &Operations::ChecksumDone},
      {kOpE2Program, &Operations::E2ProgramDone},
      {kOpReadE2, &Operations::ReadE2Done},
  };
  for (const auto& entry : kContinuations)
    link_.SetContinuation(entry.code, [this, done = entry.done](uint8_t result) { (this->*done)(result); });

  const struct {
    uint8_t code;
    const char* text;
  } kSingleReplies[] = {
      {kOpWriteOption, "Security,OID和Option数据写入成功！"},
      {kOpDataFlashErase, "Data Flash 区擦除成功！"},
      {kOpDataFlashVerify, "Data Flash数据校验成功！"},
      {kOpE2Erase, "E2 Data 区擦除成功！"},
  };
  for (const auto& entry : kSingleReplies)
    link_.SetContinuation(entry.code,
                          [this, text = entry.text](uint8_t result) { SingleReplyDone(result, text); });
}

bool Operations::Failed(uint8_t result, bool notBlankIsAnswer) {
  if (Succeeded(result) || (notBlankIsAnswer && result == kResultNotBlank)) return false;
  link_.FailOperation(result);
  return true;
}

void Operations::Advance(uint16_t barLead) {
  link_.blockCounter = static_cast<uint16_t>(link_.blockCounter + kPieceKiB);
  link_.SetProgress(link_.blockCounter + barLead);
}

bool Operations::ReplyHolds(size_t length) {
  // A shorter reply would leave the frame buffer's stale bytes (the host's own frame) where the
  // programmer's data belong.
  if (link_.DecodedLength() >= length) return true;
  link_.FailOperation(kResultMalformed);
  return false;
}

bool Operations::StoreReadBack(std::span<uint8_t> image, size_t offset) {
  if (!ReplyHolds(kReplyDataAt + kDataBytes)) return false;
  if (offset < image.size()) {
    const size_t n = std::min(kDataBytes, image.size() - offset);
    std::memcpy(image.data() + offset, link_.FrameBuffer().data() + kReplyDataAt, n);
  }
  return true;
}

// --- Download: configuration frame, then main flash pieces, then data flash pieces ---

void Operations::DownloadStartDone(uint8_t result) {
  if (Failed(result)) return;
  state_.operationCode = kOpDownloadMain;
  link_.StartOperation(params_.flashSize);
  link_.SetProgress(link_.blockCounter + 1);
  commands_.SendMainFlashDownloadBlock(link_.blockCounter);
}

void Operations::DownloadMainDone(uint8_t result) {
  if (Failed(result)) return;
  Advance();
  if (link_.blockCounter < link_.operationBlockCount) {
    commands_.SendMainFlashDownloadBlock(link_.blockCounter);
    return;
  }
  link_.LogLine("主程序数据下载成功！");
  if (!state_.dataFlashPresent) {
    link_.EndOperation(false);
    return;
  }
  state_.operationCode = kOpDownloadDataFlash;
  link_.StartOperation(params_.dataFlashExtent);
  link_.operationBlockCount = params_.dataFlashExtent;
  link_.SetProgress(link_.blockCounter + 1);
  link_.LogLine("开始下载Data Flash数据......");
  commands_.SendDataFlashDownloadPage(link_.blockCounter);
}

void Operations::DownloadDataFlashDone(uint8_t result) {
  if (Failed(result)) return;
  Advance();
  if (link_.blockCounter < link_.operationBlockCount) {
    commands_.SendDataFlashDownloadPage(link_.blockCounter);
    return;
  }
  link_.LogLine("Data Flash 数据下载成功！");
  link_.EndOperation(false);
}

// --- Read-backs into the images ---

// One answered piece of a read-back: stored at `offset` of a scratch copy of `image`, then the
// next piece is asked for. True when the last piece is in and the read has ended successfully;
// only then does the read replace the image from `first` (the offset of the first piece) on, so
// a read that fails half-way leaves the image, and the file it holds, as they were.
bool Operations::ReadPieceDone(uint8_t result, std::span<uint8_t> image, size_t first, size_t offset,
                               uint8_t command, const char* doneText, uint16_t barLead) {
  const std::span<uint8_t> scratch = std::span(readScratch_).first(image.size());
  if (Failed(result) || !StoreReadBack(scratch, offset)) return false;
  Advance(barLead);
  if (link_.blockCounter < link_.operationBlockCount) {
    commands_.SendCommand(command, link_.blockCounter);
    return false;
  }
  const size_t end = std::min(image.size(), first + size_t{link_.operationBlockCount} * 1024);
  if (first < end) std::copy(scratch.begin() + first, scratch.begin() + end, image.begin() + first);
  link_.LogLine(doneText);
  link_.EndOperation(false);
  return true;
}

void Operations::ReadMainDone(uint8_t result) {
  const size_t first = MainFlashWindowOffset(params_);
  const size_t offset = link_.blockCounter * size_t{1024} + first;
  if (!ReadPieceDone(result, images_.mainFlash, first, offset, kCmdReadMain, "读取芯片Main Flash数据成功！"))
    return;
  Run(hooks_.refreshMainFlash);
  if (params_.familyCode == kFamilyV850 && (params_.chipTypeCode >> 4) == 9) Run(hooks_.effectiveDataSize);
  state_.fileLoaded = 1;
}

void Operations::ReadDataFlashDone(uint8_t result) {
  const size_t offset = (link_.blockCounter % 1024) * size_t{1024};
  if (!ReadPieceDone(result, images_.dataFlash, 0, offset, kCmdReadDataFlash, "读取芯片Data Flash数据成功！"))
    return;
  Run(hooks_.refreshDataFlash);
}

void Operations::ReadE2Done(uint8_t result) {
  const size_t offset = (link_.blockCounter % 1024) * size_t{1024};
  if (!ReadPieceDone(result, images_.e2, 0, offset, kCmdReadE2, "读取芯片E2 Data 数据成功！", 2)) return;
  state_.fileLoaded = 1;
  Run(hooks_.refreshE2);
}

// --- Programming ---

void Operations::ProgramDone(uint8_t result) {
  if (Failed(result)) return;
  Advance();
  if (link_.blockCounter < link_.operationBlockCount) {
    commands_.SendMainFlashBlock();
    return;
  }
  ProgrammingDone("Main Flash编程操作成功！");
}

void Operations::ProgramRangeDone(uint8_t result) {
  if (Failed(result)) return;
  const uint32_t limit = (params_.endBlock + 1u) * params_.blockSize / 1024;
  Advance();
  if (link_.blockCounter < limit) {
    commands_.SendMainFlashBlock();
    return;
  }
  ProgrammingDone("当前块编程操作成功！");
}

// The last block is in: a programming command ends, an automatic run verifies.
void Operations::ProgrammingDone(const char* text) {
  link_.LogLine(text);
  if (!state_.automaticRun) {
    link_.EndOperation(false);
    return;
  }
  clock_.Sleep(kVerifyPauseMs);
  link_.LogLine("开始Mian Flash数据校验......");
  state_.operationCode = kOpVerify;
  link_.StartOperation(kAutoVerifyProgress);
  commands_.SendCommand(kCmdDevice, kArgVerify);
}

// Data flash and E2 pages: each answered page is logged with the block counter after it.
void Operations::PageProgramDone(uint8_t result, const char* pageFormat, void (CommandSet::*sendPage)(),
                                 const char* doneText) {
  if (Failed(result)) return;
  Advance();
  link_.LogLine(Format(pageFormat, link_.blockCounter));
  if (link_.blockCounter < link_.operationBlockCount) {
    (commands_.*sendPage)();
    return;
  }
  link_.LogLine(doneText);
  link_.EndOperation(false);
}

void Operations::DataFlashProgramDone(uint8_t result) {
  PageProgramDone(result, "Data Flash Page = %d", &CommandSet::SendDataFlashPage, "Data Flash编程操作成功！");
}

void Operations::E2ProgramDone(uint8_t result) {
  PageProgramDone(result, "E2 Data Page = %d", &CommandSet::SendE2Page, "E2 Data 编程操作成功！");
}

// --- Erase, blank check, verify: the stages of the automatic run ---

// In block mode exactly the block range that was checked and erased: a block outside it was
// never erased, and programming it would fail or corrupt it.
void Operations::StartProgramming(const char* wholeChipText, const char* blockText) {
  link_.LogLine(state_.blockMode ? blockText : wholeChipText);
  if (state_.blockMode) {
    state_.operationCode = kOpProgramRange;
    link_.StartOperation(BlockRangeKiB());
    link_.blockCounter = BlockRangeFirstKiB();
  } else {
    state_.operationCode = kOpProgram;
    link_.StartOperation(params_.flashSize);
  }
  commands_.SendMainFlashBlock();
}

void Operations::EraseDone(uint8_t result) {
  if (Failed(result)) return;
  link_.LogLine(state_.blockMode ? "擦除芯片块操作成功！" : "擦除芯片操作成功！");
  if (!state_.automaticRun) {
    link_.EndOperation(false);
    return;
  }
  StartProgramming("开始Mian Flash数据编程......", "开始块数据编程......");
}

void Operations::BlankCheckDone(uint8_t result) {
  if (Failed(result, true)) return;
  if (result != kResultNotBlank) {
    link_.LogLine(state_.blockMode ? "芯片当前块数据区为空！" : "芯片Main Flash数据区为空！");
    if (!state_.automaticRun) {
      link_.EndOperation(false);
      return;
    }
    StartProgramming("开始Mian Flash数据编程...", "开始块数据编程...");
    return;
  }
  // Alone, a check that finds data ends red; an automatic run goes on to erase.
  link_.LogLine(state_.blockMode ? "芯片当前块数据区不为空！" : "芯片Main Flash数据区不为空！",
                state_.automaticRun ? LogSeverity::Plain : LogSeverity::Failure);
  if (!state_.automaticRun) {
    link_.EndOperation(true);  // the log line says why; no message box
    return;
  }
  link_.LogLine(state_.blockMode ? "开始当前块擦除......" : "开始芯片擦除......");
  state_.operationCode = kOpErase;
  link_.StartOperation(kAutoEraseProgress);
  commands_.SendCommand(kCmdDevice, kArgErase);
}

void Operations::VerifyDone(uint8_t result) {
  if (Failed(result)) return;
  link_.LogLine(state_.blockMode ? "当前块数据校验成功！" : "Mian Flash数据校验成功！");
  link_.EndOperation(false);
}

// --- Single-reply operations ---

void Operations::SingleReplyDone(uint8_t result, const char* text) {
  if (Failed(result)) return;
  link_.LogLine(text);
  link_.EndOperation(false);
}

void Operations::DataFlashBlankCheckDone(uint8_t result) {
  if (Failed(result, true)) return;
  const bool blank = result != kResultNotBlank;
  link_.LogLine(blank ? "Data Flash 数据区为空！" : "Data Flash 数据区不空！",
                blank ? LogSeverity::Plain : LogSeverity::Failure);
  link_.EndOperation(!blank);
}

void Operations::ChipInfoDone(uint8_t result) {
  if (Failed(result) || !ReplyHolds(kChipInfoLast + 1)) return;
  uint8_t* reply = link_.FrameBuffer().data();
  for (size_t i = kChipInfoFirst; i <= kChipInfoLast; ++i) reply[i] &= 0x7F;
  link_.LogLine("读取芯片信息数据成功！");
  link_.EndOperation(false);
  ReportChipInfo(std::span<const uint8_t>(reply, link_.DecodedLength()), params_.chipTypeCode, log_);
}

void Operations::ChecksumDone(uint8_t result) {
  if (Failed(result)) return;
  const bool crc32s = params_.chipTypeCode >= kFirstV850E2Type;
  if (!ReplyHolds(kReplyDataAt + (crc32s ? kChecksumCrcBytes : kChecksumSumBytes))) return;
  const uint8_t* reply = link_.FrameBuffer().data();
  std::string mainSum, dataFlashSum;
  if (crc32s) {
    mainSum = Format("0x%08X", Get32(reply, kReplyDataAt));
    dataFlashSum = Format("0x%08X", Get32(reply, kReplyDataAt + 4));
    link_.LogLine("读取当前芯片Main Flash数据校验和为: " + mainSum + ".");
    link_.LogLine("读取当前芯片Data Flash数据校验和为: " + dataFlashSum + ".");
  } else {
    mainSum = Format("0x%04X", Get16(reply, kReplyDataAt + 2));
    link_.LogLine("读取当前芯片数据校验和为: " + mainSum + ".");
  }
  if (hooks_.chipSumsRead) hooks_.chipSumsRead(mainSum, dataFlashSum);
  link_.EndOperation(false);
}

}  // namespace korvex
