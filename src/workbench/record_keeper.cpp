/*
 * Holds one pending record from an operation's start to its first end event. OperationStarting
 * copies the set-up into it; OperationEnded, Disconnected or Interrupted passes it to Finish,
 * which empties the slot, adds the result, duration and byte counts, and writes it through the
 * sink. ChipSumsRead has to come before the end of a checksum operation, because Finish is where
 * its texts enter the record. FillImages fills the image fields both for a starting operation and
 * for LoadedImages.
 */
#include "workbench/record_keeper.h"

#include <string_view>

#include "common/text_format.h"
#include "common/utc_time.h"
#include "images/crc_tab.h"
#include "images/memory_images.h"
#include "workbench/operations.h"

namespace korvex {

namespace {

// The command that starts each operation code, by the command line's names.
struct OperationNameRow {
  uint8_t code;
  const char* name;
};
// The names are more than display text: SendsMain, SendsDataFlash and SendsE2 compare against
// these strings, so a renamed row needs the same change there. Two codes may share a name, as both
// program codes do.
constexpr OperationNameRow kOperationNames[] = {
    {kOpDownload, "download"},
    {kOpReadMain, "read"},
    {kOpErase, "erase"},
    {kOpBlankCheck, "blank"},
    {kOpProgram, "program"},
    {kOpProgramRange, "program"},
    {kOpVerify, "verify"},
    {kOpWriteOption, "write-option"},
    {kOpReadDataFlash, "df-read"},
    {kOpDataFlashErase, "df-erase"},
    {kOpDataFlashBlankCheck, "df-blank"},
    {kOpDataFlashProgram, "df-program"},
    {kOpDataFlashVerify, "df-verify"},
    {kOpReadChipInfo, "info"},
    {kOpChecksum, "checksum"},
    {kOpE2Erase, "e2-erase"},
    {kOpE2Program, "e2-program"},
    {kOpReadE2, "e2-read"},
};

// The images each operation sends or compares against.
bool SendsMain(std::string_view op) {
  // A download counts here and in SendsDataFlash, so its record can carry both images.
  return op == "auto" || op == "program" || op == "verify" || op == "checksum" || op == "download";
}
bool SendsDataFlash(std::string_view op) {
  return op == "df-program" || op == "df-verify" || op == "download";
}
bool SendsE2(std::string_view op) { return op == "e2-program"; }

// The M16C/R32C data flash area the programmer is sent.
constexpr int64_t kR32CDataFlashBytes = 0x2000;

std::string Hex4(uint32_t value) { return Format("0x%04X", value); }
std::string Hex8(uint32_t value) { return Format("0x%08X", value); }

}  // namespace

const char* RecordKeeper::OperationName(uint8_t operationCode, bool automaticRun) {
  // The blank check code stands for the whole automatic run when one is on, so this test has to
  // come before the table, which would answer "blank".
  if (operationCode == kOpBlankCheck && automaticRun) return "auto";
  for (const OperationNameRow& row : kOperationNames)
    if (row.code == operationCode) return row.name;
  return "unknown";
}

bool RecordKeeper::OperationStarting(uint8_t operationCode, bool automaticRun) {
  // Whatever an earlier operation left is dropped first, so its read sums cannot end up in this
  // record. With no sink nothing becomes pending, and the later end events do nothing.
  pending_.reset();
  readMainSum_.clear();
  readDataFlashSum_.clear();
  if (!options_.sink) return true;
  if (options_.required) {
    // Tested before anything is recorded or sent. When records are not required, an unwritable
    // journal does not stop the start and shows up in Finish instead.
    const RecordOutcome writable = options_.sink->CheckWritable();
    if (!writable.ok) {
      log_.Append("> records required, not started: " + writable.error, LogSeverity::Failure);
      return false;
    }
  }
  ProductionRecord r;
  r.started_at = UtcNow();
  // The steady clock measures the duration, so setting the station's time during an operation does
  // not distort it; UtcNow gives just the time stamp.
  startedAt_ = std::chrono::steady_clock::now();
  r.station = options_.station;
  r.program_version = options_.programVersion;
  r.port = link_.PortName();
  r.device = link_.ProgrammerName();
  r.frame_mode = state_.extendedFrameMode ? "extended" : "standard";
  r.chip = state_.chipConfirmed ? controls_.MCUNameEdit.text : std::string();
  r.family = params_.familyCode == kFamilyM16CR32C ? "M16C/R32C" : "V850";
  r.operation = OperationName(operationCode, automaticRun);
  // As the serial number field shows the value sent.
  if (params_.serialNumberEnable == kFlagOn)
    r.serial_number = params_.serialNumberLength == 8
                          ? Format("0x%08X%08X", params_.serialNumberHigh, params_.serialNumberLow)
                          : Format("0x%08X", params_.serialNumberLow);
  if (params_.quantityLimitEnable == kFlagOn) r.quantity_count = params_.quantityLimit;
  // Outside block mode the block fields stay unset, so a whole-chip record shows no range.
  if (state_.blockMode) {
    r.start_block = params_.startBlock;
    r.end_block = params_.endBlock;
  }
  r.gang_id = options_.gangId;
  r.slot = options_.slot;
  FillImages(r, SendsMain(r.operation), SendsDataFlash(r.operation), SendsE2(r.operation));
  pending_ = std::move(r);
  return true;
}

ProductionRecord RecordKeeper::LoadedImages() const {
  ProductionRecord r;
  // Main flash can be asked for unconditionally, since FillImages itself checks that a file is
  // loaded. The other two areas have no such flag, so their file names decide.
  FillImages(r, true, !images_.descriptors.dataFlashFile.empty(), !images_.descriptors.e2File.empty());
  return r;
}

void RecordKeeper::FillImages(ProductionRecord& r, bool main, bool dataFlash, bool e2) const {
  const ImageDescriptors& d = images_.descriptors;
  const ChecksumValues& sums = images_.sums;
  const bool v850 = params_.familyCode == kFamilyV850;
  if (main && state_.fileLoaded && d.fileEndAddress >= d.fileStartAddress) {
    r.main_file = controls_.FileInfoEdit.text;
    // Both addresses are inclusive, hence the 1: 0x0000 to 0x7FFF gives 32768 bytes. The 64-bit
    // arithmetic keeps a wide address span from overflowing.
    r.main_size = int64_t{d.fileEndAddress} - d.fileStartAddress + 1;
    if (v850) {
      r.main_crc32 = Hex8(sums.fileCrc32);
    } else {
      // For this family the CRC is worked out here from the image buffer, so the file's chip
      // addresses are first turned into buffer offsets. On V850 the stored file CRC is used as it
      // is.
      const uint32_t first = MainFlashOffset(kFamilyM16CR32C, static_cast<uint32_t>(d.fileStartAddress));
      const uint32_t last = MainFlashOffset(kFamilyM16CR32C, static_cast<uint32_t>(d.fileEndAddress));
      r.main_crc32 = Hex8(CalcCRC32(images_.images.MainFlash(), first, last));
    }
    r.main_sum = Hex4(sums.fileAdditiveSum);
    r.main_chip_sum = Hex4(params_.chipAdditiveSum);
    r.main_chip_special_sum = Hex4(params_.chipSpecialSum);
    r.main_chip_crc = v850 ? Hex8(params_.chipCrc32) : Hex4(sums.chipCrc16);
  }
  if (dataFlash && params_.dataFlashSize) {
    r.data_flash_file = d.dataFlashFile;
    // The V850 extent counts units of 1024 bytes, so 32 is recorded as 32768; the other family has
    // a fixed size of 8192.
    r.data_flash_size = v850 ? int64_t{params_.dataFlashExtent} * 1024 : kR32CDataFlashBytes;
    r.data_flash_crc = v850 ? Hex8(params_.combinedCrcWord) : Format("0x%06X", sums.dataFlashCrc16);
    r.data_flash_sum = Hex4(params_.dataFlashAdditiveSum);
  }
  if (e2 && params_.e2Size) {
    r.e2_file = d.e2File;
    r.e2_size = params_.e2Size;
    r.e2_sum = Hex4(sums.e2AdditiveSum);
  }
}

void RecordKeeper::OperationEnded(const OperationResult& result) {
  if (!pending_) return;
  std::optional<int64_t> code;
  // An end without a code leaves the field empty rather than storing the marker value as if the
  // programmer had sent it.
  if (result.resultCode != kNoResultCode) code = result.resultCode;
  Finish(result.ok, code, result.ok ? std::string(kRecordOk) : result.text);
}

void RecordKeeper::Disconnected(const std::string&, bool, DisconnectReason reason) {
  // Other disconnect reasons leave the record pending, to be closed by OperationEnded or
  // Interrupted.
  if (pending_ && reason == DisconnectReason::LineLost) Finish(false, std::nullopt, kLineLostResult);
}

void RecordKeeper::ChipSumsRead(const std::string& mainSum, const std::string& dataFlashSum) {
  readMainSum_ = mainSum;
  readDataFlashSum_ = dataFlashSum;
}

void RecordKeeper::Interrupted() {
  if (pending_) Finish(false, std::nullopt, kInterruptedResult);
}

void RecordKeeper::Finish(bool ok, std::optional<int64_t> resultCode, const std::string& resultText) {
  // Callers have checked that a record is pending, and one is pending only if a sink was set at
  // the start. The slot is emptied before anything else, so a second end event writes no second
  // record.
  ProductionRecord r = std::move(*pending_);
  pending_.reset();
  r.duration_ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - startedAt_)
          .count();
  r.result = ok ? std::string(kRecordOk) : resultText.empty() ? std::string("failed") : resultText;
  r.result_code = resultCode;
  r.bytes_sent = static_cast<int64_t>(link_.BytesSent());
  r.bytes_received = static_cast<int64_t>(link_.BytesReceived());
  // Sums read from the chip are recorded only for a checksum operation that succeeded; a failed
  // one may have delivered none or part of them.
  if (r.operation == "checksum" && ok) {
    r.read_main_sum = readMainSum_;
    r.read_data_flash_sum = readDataFlashSum_;
  }
  const RecordOutcome written = options_.sink->Write(r);
  if (!written.ok) {
    log_.Append("> the record of this operation was not written: " + written.error, LogSeverity::Failure);
    // Whatever the chip holds now, the line cannot prove it: not a blue bar.
    controls_.ProgBarX.foreColor = BarColor::Red;
    return;
  }
  // Reached only after a successful write, so listeners do not count or forward a record the
  // journal lacks.
  if (onWritten) onWritten(r);
}

}  // namespace korvex
