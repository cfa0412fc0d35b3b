#pragma once
// The device operations of the window: the commands that start them (one handler per button or
// menu entry) and the continuations that carry them on, reply by reply, until they end.
//
// A command checks its preconditions, gathers the settings, stores the operation code, starts
// the operation and sends the first frame. Each reply is dispatched by the operation code to a
// continuation registered here, which either sends the next frame or ends the operation.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "common/controls.h"
#include "common/info_log.h"
#include "common/interfaces.h"
#include "common/target_params.h"
#include "common/workbench_state.h"
#include "device_link/command_set.h"
#include "device_link/device_link.h"

namespace korvex {

// Operation codes: what a reply is dispatched by.
enum OperationCode : uint8_t {
  kOpDownload = 0,
  kOpDownloadMain = 3,
  kOpDownloadDataFlash = 5,
  kOpReadMain = 16,
  kOpErase = 19,
  kOpBlankCheck = 21,
  kOpProgram = 23,
  kOpVerify = 25,
  kOpWriteOption = 26,
  kOpReadDataFlash = 32,
  kOpDataFlashErase = 35,
  kOpDataFlashBlankCheck = 37,
  kOpDataFlashProgram = 39,
  kOpDataFlashVerify = 41,
  kOpReadChipInfo = 48,
  kOpProgramRange = 55,
  kOpChecksum = 57,
  kOpE2Erase = 67,
  kOpE2Program = 71,
  kOpReadE2 = 73,
};

// The images the operations send from and read back into.
struct OperationImages {
  std::span<uint8_t> mainFlash;
  std::span<uint8_t> dataFlash;
  std::span<uint8_t> e2;  // the data flash image from offset 8192 on
};

// What the operations ask of the other parts of the workbench.
struct OperationHooks {
  // The settings page into the target parameters, with the M16C/R32C range override; false
  // (logged) when a setting does not gather.
  std::function<bool()> gatherSettings;
  std::function<void()> refreshMainFlash;   // checksums and hex view over the chip range, by family
  std::function<void()> refreshDataFlash;   // data flash checksums and view, by family
  std::function<void()> refreshE2;          // E2 checksums and view
  std::function<void()> effectiveDataSize;  // the used part of a V850 main flash image
  // A text as the programmer stores it: the system's 8-bit code page.
  std::function<std::string(const std::string& utf8)> toCodePage;
  // A command passed its checks and is about to send its first frame; false: it does not start.
  std::function<bool(uint8_t operationCode, bool automaticRun)> mayStart = {};
  // The checksum operation read the chip's sums (as the log shows them; the data flash's only
  // where the chip reports one).
  std::function<void(const std::string& mainSum, const std::string& dataFlashSum)> chipSumsRead = {};
};

class Operations {
 public:
  Operations(TargetParams& params, WorkbenchState& state, Controls& controls, InfoLog& log, DeviceLink& link,
             Dialogs& dialogs, Clock& clock, Random& random, OperationImages images, OperationHooks hooks);
  Operations(const Operations&) = delete;
  Operations& operator=(const Operations&) = delete;

  // Binds the tool buttons and menu entries to the commands and registers the continuations
  // with the device link.
  void SetUpControls();

  // --- Commands ---
  void SpdBtnDownLoadClick();
  void SpdBtnEraseClick();
  void SpdBtnBlankChkClick();
  void SpdBtnProgClick();
  void SpdBtnVerifyClick();
  void SpdBtnAutoClick();
  void DataFlashERSClick();
  void DataFlashBLCClick();
  void DataFlashWT1Click();
  void DataFlashVFYClick();
  void CheckSum1Click();
  void ReadMemory1Click();
  void DataFlashRD1Click();
  void ReadChipSignature1Click();
  void WriteOption1Click();
  void E2Erase1Click();
  void E2Program1Click();
  void E2Read1Click();

  // The automatic run waits this long after programming before it verifies: the programmer
  // finishes writing its last block before it accepts the verify.
  static constexpr int kVerifyPauseMs = 150;

  CommandSet& Commands() { return commands_; }

  // One row of the command table (operation_commands.cpp).
  struct CommandRow;

 private:
  void RunCommand(const CommandRow& row);
  void StartCommand(const CommandRow& row);
  bool Preconditions(unsigned checks);
  bool AreasLoaded(unsigned checks);
  bool GatherSettings();
  ConfigFrameInputs ConfigInputs() const;
  uint16_t ProgressMax(const CommandRow& row) const;
  uint16_t BlockRangeKiB() const;       // the size of the block range
  uint16_t BlockRangeFirstKiB() const;  // where it starts
  void ProgrammingDone(const char* text);
  void SendFirstFrame(const CommandRow& row);

  // Continuations, one per operation code.
  void RegisterContinuations();
  bool Failed(uint8_t result, bool notBlankIsAnswer = false);
  void Advance(uint16_t barLead = 1);
  bool ReplyHolds(size_t length);  // else ends the operation as a malformed reply
  bool StoreReadBack(std::span<uint8_t> image, size_t offset);
  void DownloadStartDone(uint8_t result);
  void DownloadMainDone(uint8_t result);
  void DownloadDataFlashDone(uint8_t result);
  bool ReadPieceDone(uint8_t result, std::span<uint8_t> image, size_t first, size_t offset, uint8_t command,
                     const char* doneText, uint16_t barLead = 1);
  void ReadMainDone(uint8_t result);
  void ReadDataFlashDone(uint8_t result);
  void ReadE2Done(uint8_t result);
  void ProgramDone(uint8_t result);
  void ProgramRangeDone(uint8_t result);
  void PageProgramDone(uint8_t result, const char* pageFormat, void (CommandSet::*sendPage)(),
                       const char* doneText);
  void DataFlashProgramDone(uint8_t result);
  void E2ProgramDone(uint8_t result);
  void EraseDone(uint8_t result);
  void BlankCheckDone(uint8_t result);
  void VerifyDone(uint8_t result);
  void DataFlashBlankCheckDone(uint8_t result);
  void ChipInfoDone(uint8_t result);
  void ChecksumDone(uint8_t result);
  void SingleReplyDone(uint8_t result, const char* text);
  void StartProgramming(const char* wholeChipText, const char* blockText);
  void Run(const std::function<void()>& hook) {
    if (hook) hook();
  }

  TargetParams& params_;
  WorkbenchState& state_;
  Controls& controls_;
  InfoLog& log_;
  DeviceLink& link_;
  Dialogs& dialogs_;
  Clock& clock_;
  Random& random_;
  OperationImages images_;
  OperationHooks hooks_;
  CommandImages views_;
  CommandSet commands_;
  // A read-back collects here, and reaches its image only once it is whole.
  std::vector<uint8_t> readScratch_;
};

}  // namespace korvex
