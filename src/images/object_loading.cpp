#include "images/object_loading.h"

#include <algorithm>
#include <cstdio>

#include "common/view_pages.h"
#include "images/file_formats.h"
#include "images/image_reports.h"
#include "objfile/objfile.h"

namespace korvex {

namespace {

// Reads `fileName` by `format` into `image`, whose offset 0 holds address `base`; a binary file
// goes to offset `binaryAt`. start/end: the addresses of the first and last byte stored.
ReadResult ReadByFormat(FileFormat format, const std::string& fileName, std::span<uint8_t> image,
                        uint32_t base, uint32_t binaryAt, int32_t& start, int32_t& end) {
  switch (format) {
    case FileFormat::Binary: {
      int32_t last = 0;
      const ReadResult result = DoOpenFile_BIN_Routine(fileName, image.subspan(binaryAt), last);
      if (result.ok()) {
        const uint32_t first = base + binaryAt;
        start = static_cast<int32_t>(first);
        end = static_cast<int32_t>(first + static_cast<uint32_t>(last));
      }
      return result;
    }
    case FileFormat::IntelHex:
      return DoOpenFile_HEX32_Routine(fileName, base, image, start, end);
    case FileFormat::SRecord:
      return DoOpenFile_SXx_Routine(fileName, base, image, start, end);
    case FileFormat::Unknown:
      break;
  }
  return {};
}

// Logs the outcome of a read; true when the file was read whole.
bool ReportRead(ImageContext& ctx, const ReadResult& result) {
  ctx.unit.lastLoadFailed = !result.ok();
  if (!result.ok()) {
    ctx.log.Append(">读文件错误：" + ReadFaultText(result) + "！", LogSeverity::Failure);
    return false;
  }
  if (result.bytesSkipped > 0) {
    char line[128];
    std::snprintf(line, sizeof line, "> 警告：文件中有%llu字节数据超出缓冲区范围，未加载！",
                  static_cast<unsigned long long>(result.bytesSkipped));
    ctx.log.Append(line, LogSeverity::Warning);
  }
  return true;
}

std::string StampedLine(ImageContext& ctx, const char* text, const std::string& fileName) {
  return std::string(text) + "\"" + fileName + "\"！ " + ctx.clock.ShortDate() + "," + ctx.clock.LongTime();
}

void ClearMainFileRanges(ImageContext& ctx) {
  Clear(ctx.unit.images, ClearRange::MainFileMainFlash);
  Clear(ctx.unit.images, ClearRange::MainFileDataFlash);
}

// Reads a main flash file into `image`, whose offset 0 holds `base`, a binary file at offset
// `binaryAt`; false (logged, file-loaded flag cleared) when it is not to be used.
bool ReadMainFile(ImageContext& ctx, const std::string& fileName, std::span<uint8_t> image, uint32_t base,
                  uint32_t binaryAt) {
  const FileFormat format = MainFlashFormat(fileName);
  if (format == FileFormat::Unknown) {
    ctx.log.Append(kInvalidFormatLine, LogSeverity::Failure);
    ctx.unit.lastLoadFailed = true;
    ctx.state.fileLoaded = 0;
    return false;
  }
  ImageDescriptors& d = ctx.unit.descriptors;
  const ReadResult result =
      ReadByFormat(format, fileName, image, base, binaryAt, d.fileStartAddress, d.fileEndAddress);
  if (!ReportRead(ctx, result)) {
    ctx.state.fileLoaded = 0;
    return false;
  }
  return true;
}

// A data flash or E2 file: binary to `binaryAt` in the data flash image, HEX and S-records by
// their addresses from the data flash start address. Their start and end are not kept. False
// (logged) when the file is not to be used.
bool ReadDataFile(ImageContext& ctx, const std::string& fileName, uint32_t binaryAt) {
  const FileFormat format = DataFlashFormat(fileName);
  if (format == FileFormat::Unknown) {
    ctx.log.Append(kInvalidFormatLine, LogSeverity::Failure);
    ctx.unit.lastLoadFailed = true;
    return false;
  }
  int32_t start = 0, end = 0;
  return ReportRead(ctx, ReadByFormat(format, fileName, ctx.unit.images.DataFlash(),
                                      ctx.params.dataFlashStartAddress, binaryAt, start, end));
}

// Runs `request`, which keeps the chosen file and filter entry for its next use.
FileDialogResult RunOpenDialog(ImageContext& ctx, FileDialogRequest& request) {
  const FileDialogResult result = ctx.dialogs.OpenFile(request);
  if (result.accepted) {
    request.filterIndex = result.filterIndex;
    request.fileName = result.path;
  }
  return result;
}

// A data flash or E2 file usually lies beside the main file: its dialog, titled as the menu
// entry, starts in that folder and offers no name.
FileDialogResult RunAreaDialog(ImageContext& ctx, FileDialogRequest& request, const char* title) {
  request.title = title;
  request.fileName.clear();
  const std::string& mainFile = ctx.unit.mainFileName;
  if (const size_t slash = mainFile.rfind('/'); slash != std::string::npos)
    request.directory = mainFile.substr(0, std::max<size_t>(slash, 1));
  return RunOpenDialog(ctx, request);
}

}  // namespace

FileDialogResult RunOpenDialog(ImageContext& ctx) { return RunOpenDialog(ctx, ctx.unit.dialogs.OpenDialog1); }

bool MainFileFitsChip(ImageContext& ctx) {
  if (!ctx.state.chipConfirmed || !ctx.state.fileLoaded) return true;
  const TargetParams& t = ctx.params;
  const uint32_t bytes = uint32_t{t.flashSize} * 1024;
  // The chip's flash: from 0 on a V850, up to the top of the address space on an M16C/R32C.
  const uint32_t first = t.familyCode == kFamilyV850 ? 0 : 0u - bytes;
  const uint32_t last = first + bytes - 1;
  const ImageDescriptors& d = ctx.unit.descriptors;
  // The reader's range of the bytes it stored; an end before the start: none at all.
  const bool stored = d.fileEndAddress >= d.fileStartAddress;
  const auto fileFirst = static_cast<uint32_t>(d.fileStartAddress);
  const auto fileLast = static_cast<uint32_t>(d.fileEndAddress);
  if (stored && bytes != 0 && fileFirst <= last && fileLast >= first) return true;
  ctx.log.Append(kFileOutsideChipLine);
  ctx.state.fileLoaded = 0;
  return false;
}

void FileOpenBtnClick(ImageContext& ctx) {
  const FileDialogResult chosen = RunOpenDialog(ctx);
  if (!chosen.accepted) return;
  const std::string& fileName = chosen.path;
  ctx.log.Append(StampedLine(ctx, "> 加载目标文件", fileName));
  ctx.log.Append(std::string(45, '-'));
  LoadObjectFile(ctx, fileName);
}

void LoadObjectFile(ImageContext& ctx, const std::string& fileName) {
  ctx.params.chipAdditiveSum = 0;
  ctx.state.fileLoaded = 1;
  ctx.unit.mainFileName = fileName;
  const std::optional<int64_t> modified = ctx.files.LastModified(fileName);
  ctx.listener.ObjectFileNamed(fileName, modified ? ctx.clock.DateTimeText(*modified) : std::string(),
                               std::string(BaseName(fileName)));
  if (ctx.params.familyCode == kFamilyV850)
    LoadMainFileV850(ctx, fileName);
  else
    LoadMainFileR32C(ctx, fileName);
}

void LoadDataFlashClick(ImageContext& ctx) {
  const FileDialogResult chosen =
      RunAreaDialog(ctx, ctx.unit.dialogs.OpenDataFlashDialog, kLoadDataFlashCaption);
  if (!chosen.accepted) return;
  ctx.log.Append(StampedLine(ctx, "> 加载Data Flash数据文件", chosen.path));
  ctx.log.Append(std::string(49, '-'));
  if (ctx.params.familyCode == kFamilyV850)
    LoadDataFlashFileV850(ctx, chosen.path);
  else
    LoadDataFlashFileR32C(ctx, chosen.path);
}

void LoadE2Data1Click(ImageContext& ctx) {
  const FileDialogResult chosen = RunAreaDialog(ctx, ctx.unit.dialogs.OpenE2Dialog, kLoadE2Caption);
  if (!chosen.accepted) return;
  LoadE2File(ctx, chosen.path);
}

void LoadDataFlashCmdClick(ImageContext& ctx, int pageShown) {
  switch (pageShown) {
    case kPageMainFlash:
      FileOpenBtnClick(ctx);
      break;
    case kPageDataFlash:
      LoadDataFlashClick(ctx);
      break;
    default:
      LoadE2Data1Click(ctx);
      break;
  }
}

void LoadMainFileV850(ImageContext& ctx, const std::string& fileName) {
  ClearMainFileRanges(ctx);
  if (!ReadMainFile(ctx, fileName, ctx.unit.images.MainFlash(), 0, 0) || !MainFileFitsChip(ctx)) return;
  TargetParams& t = ctx.params;
  t.flashStartAddress = 0;
  t.flashEndAddress = uint32_t{t.flashSize} * 1024 - 1;
  ReportMainSumsV850(ctx, t.flashStartAddress, t.flashEndAddress);
  ShowMainFlashV850(ctx, t.flashStartAddress, t.flashEndAddress);
  if (t.dataFlashSize != 0) RefreshDataFlashV850(ctx);
  if ((t.chipTypeCode >> 4) == 0x9 && ctx.effectiveDataSize) ctx.effectiveDataSize();
}

void LoadMainFileR32C(ImageContext& ctx, const std::string& fileName) {
  TargetParams& t = ctx.params;
  ClearMainFileRanges(ctx);
  // A binary file goes where the chip's flash starts, so that a saved binary loads back to the
  // same addresses.
  const uint32_t flashStart = 0u - uint32_t{t.flashSize} * 1024;
  const uint32_t placement = MainFlashOffset(kFamilyM16CR32C, flashStart) % kR32CWindowSize;
  // Only the 1 MiB window holds main flash: addresses below it (the data flash and E2 records
  // of a combined file among them) would land past it, where no chip reads, so they count as
  // skipped and the operator is told.
  const std::span<uint8_t> window = ctx.unit.images.MainFlash().first(kR32CWindowSize);
  if (!ReadMainFile(ctx, fileName, window, kR32CWindowBase, placement) || !MainFileFitsChip(ctx)) return;
  t.flashEndAddress = 0xFFFFFFFF;
  t.flashStartAddress = flashStart;
  if (ctx.showIdCode) ctx.showIdCode();
  ReportMainSumsR32C(ctx, t.flashStartAddress, t.flashEndAddress);
  ShowMainFlashR32C(ctx, t.flashStartAddress, t.flashEndAddress);
  if (t.dataFlashSize != 0) RefreshDataFlashR32C(ctx);
  if (t.e2Size != 0) RefreshE2Data(ctx);
}

void LoadDataFlashFileV850(ImageContext& ctx, const std::string& fileName) {
  Clear(ctx.unit.images, ClearRange::DataFlashV850);
  const bool read = ReadDataFile(ctx, fileName, 0);
  ctx.state.dataFlashLoadFailed = read ? 0 : 1;
  ctx.unit.descriptors.dataFlashFile = read ? fileName : "";
  RefreshDataFlashV850(ctx);
}

void LoadDataFlashFileR32C(ImageContext& ctx, const std::string& fileName) {
  Clear(ctx.unit.images, ClearRange::DataFlashR32C);
  // One file may fill both areas: one that fails may have left its bytes in either.
  const bool read = ReadDataFile(ctx, fileName, 0);
  ctx.state.dataFlashLoadFailed = read ? 0 : 1;
  ctx.unit.descriptors.dataFlashFile = read ? fileName : "";
  if (!read) ctx.state.e2LoadFailed = 1;
  RefreshDataFlashR32C(ctx);
  if (ctx.params.e2Size != 0) RefreshE2Data(ctx);
}

void LoadE2File(ImageContext& ctx, const std::string& fileName) {
  ctx.log.Append(StampedLine(ctx, "> 加载E2数据文件", fileName));
  ctx.log.Append(std::string(49, '-'));
  Clear(ctx.unit.images, ClearRange::E2File);
  const bool read = ReadDataFile(ctx, fileName, kE2ImageOffset);
  ctx.state.e2LoadFailed = read ? 0 : 1;
  ctx.unit.descriptors.e2File = read ? fileName : "";
  RefreshE2Data(ctx);
}

}  // namespace korvex
