#include <string>

#include "common/text_format.h"
#include "images/crc_tab.h"
#include "images/image_reports.h"
#include "objfile/objfile.h"

namespace korvex {

namespace {

const std::string kSeparator(45, '-');

// An inclusive offset range; `count` bytes from `first`, empty when count is 0.
struct OffsetRange {
  uint32_t first;
  uint32_t last;
  static OffsetRange Of(uint32_t first, uint32_t count) {
    return count ? OffsetRange{first, first + count - 1} : Empty();
  }
  static OffsetRange Empty() { return {1, 0}; }
};

void ShowSums(ImageContext& ctx) {
  ctx.listener.SumsChanged(ctx.unit.sums.fileAdditiveSum, ctx.params.chipAdditiveSum);
}

void LogRangeAndSums(ImageContext& ctx) {
  const ImageDescriptors& d = ctx.unit.descriptors;
  InfoLog& log = ctx.log;
  log.Append(Format("> 目标Flash首地址 = 0x%06X.", ctx.params.flashStartAddress));
  log.Append(Format("> 目标Flash尾地址 = 0x%06X.", ctx.params.flashEndAddress));
  log.Append(Format("> 目标文件首地址 = 0x%06X.", static_cast<uint32_t>(d.fileStartAddress)));
  log.Append(Format("> 目标文件尾地址 = 0x%06X.", static_cast<uint32_t>(d.fileEndAddress)));
  log.Append(Format("> 目标文件累加校验和 = 0x%04X.", ctx.unit.sums.fileAdditiveSum));
  log.Append(Format("> 目标芯片累加校验和 = 0x%04X.", ctx.params.chipAdditiveSum));
  log.Append(Format("> 目标芯片特殊校验和 = 0x%04X.", ctx.params.chipSpecialSum));
}

// The file range as V850 image offsets; an end below the start (a file without data) is empty.
OffsetRange V850FileRange(const ImageDescriptors& d) {
  if (d.fileEndAddress < d.fileStartAddress) return OffsetRange::Empty();
  return {static_cast<uint32_t>(d.fileStartAddress), static_cast<uint32_t>(d.fileEndAddress)};
}

}  // namespace

void ReportMainSumsV850(ImageContext& ctx, uint32_t first, uint32_t last) {
  const std::span<const uint8_t> image = ctx.unit.images.MainFlash();
  TargetParams& t = ctx.params;
  ImageDescriptors& d = ctx.unit.descriptors;
  ChecksumValues& sums = ctx.unit.sums;
  t.chipSpecialSum = GetNecCheckSum(image, first, last);
  t.chipAdditiveSum = GetBinaryCheckSum(image, first, last);
  const OffsetRange file = V850FileRange(d);
  sums.fileAdditiveSum = GetBinaryCheckSum(image, file.first, file.last);
  const bool loaded = ctx.state.fileLoaded == 1;
  t.chipCrc32 = CalcCRC32(image, first, last);
  if (loaded) {
    sums.fileCrc32 = CalcCRC32(image, file.first, file.last);
  } else {
    // No file: the chip range stands for it from now on.
    d.fileStartAddress = static_cast<int32_t>(t.flashStartAddress);
    d.fileEndAddress = static_cast<int32_t>(t.flashEndAddress);
  }
  ctx.log.Append(Format("> 目标芯片CRC32 CheckSum = 0x%08X.", t.chipCrc32));
  if (loaded) ctx.log.Append(Format("> 目标文件CRC32 CheckSum = 0x%08X.", sums.fileCrc32));
  LogRangeAndSums(ctx);
  ShowSums(ctx);
  ctx.log.Append(kSeparator);
}

void ReportMainSumsR32C(ImageContext& ctx, uint32_t first, uint32_t last) {
  const std::span<const uint8_t> image = ctx.unit.images.MainFlash();
  TargetParams& t = ctx.params;
  const ImageDescriptors& d = ctx.unit.descriptors;
  ChecksumValues& sums = ctx.unit.sums;
  const uint32_t chipFirst = MainFlashOffset(kFamilyM16CR32C, first);
  const uint32_t chipLast = MainFlashOffset(kFamilyM16CR32C, last);
  t.chipSpecialSum = GetNecCheckSum(image, chipFirst, chipLast);
  t.chipAdditiveSum = GetBinaryCheckSum(image, chipFirst, chipLast);
  sums.fileAdditiveSum =
      GetBinaryCheckSum(image, MainFlashOffset(kFamilyM16CR32C, static_cast<uint32_t>(d.fileStartAddress)),
                        MainFlashOffset(kFamilyM16CR32C, static_cast<uint32_t>(d.fileEndAddress)));
  LogRangeAndSums(ctx);
  sums.chipCrc16 = CalcCRC16(image, chipFirst, chipLast);
  t.combinedCrcWord = sums.chipCrc16;
  ctx.log.Append(Format("> 目标芯片CRC16 CheckSum = 0x%04X.", sums.chipCrc16));
  ShowSums(ctx);
  ctx.log.Append(kSeparator);
}

void RefreshDataFlashV850(ImageContext& ctx) {
  const std::span<const uint8_t> image = ctx.unit.images.DataFlash();
  TargetParams& t = ctx.params;
  const OffsetRange range = OffsetRange::Of(0, uint32_t{t.dataFlashExtent} * 1024);
  t.dataFlashSpecialSum = GetNecCheckSum(image, range.first, range.last);
  t.dataFlashAdditiveSum = GetBinaryCheckSum(image, range.first, range.last);
  ctx.log.Append(Format("> Data Flash 累加校验和 = 0x%04X.", t.dataFlashAdditiveSum));
  t.combinedCrcWord = CalcCRC32(image, range.first, range.last);
  ctx.log.Append(Format("> Data Flash CRC32 CheckSum = 0x%08X.", t.combinedCrcWord));
  ctx.log.Append("");
  ctx.unit.EepViewer.Fill(image, t.dataFlashStartAddress, 0, uint32_t{t.dataFlashExtent} * 64);
}

void RefreshDataFlashR32C(ImageContext& ctx) {
  constexpr uint32_t kR32CDataFlashBytes = 0x2000;
  const std::span<const uint8_t> image = ctx.unit.images.DataFlash();
  TargetParams& t = ctx.params;
  ChecksumValues& sums = ctx.unit.sums;
  t.dataFlashSpecialSum = GetNecCheckSum(image, 0, kR32CDataFlashBytes - 1);
  t.dataFlashAdditiveSum = GetBinaryCheckSum(image, 0, kR32CDataFlashBytes - 1);
  ctx.log.Append(Format("> Data Flash 累加校验和 = 0x%04X.", t.dataFlashAdditiveSum));
  sums.dataFlashCrc16 = CalcCRC16(image, 0, kR32CDataFlashBytes - 1);
  t.combinedCrcWord = (t.combinedCrcWord & 0xFFFF) + uint32_t{sums.dataFlashCrc16} * 0x10000;
  ctx.log.Append(Format("> Data Flash CRC16 CheckSum = 0x%06X.", sums.dataFlashCrc16));
  ctx.log.Append("");
  ctx.unit.EepViewer.Fill(image, t.dataFlashWindowStart, 0, kR32CDataFlashBytes / 16);
}

void RefreshE2Data(ImageContext& ctx) {
  const std::span<const uint8_t> image = ctx.unit.images.E2();
  ChecksumValues& sums = ctx.unit.sums;
  const OffsetRange range = OffsetRange::Of(0, ctx.params.e2Size);
  sums.e2SpecialSum = GetNecCheckSum(image, range.first, range.last);
  sums.e2AdditiveSum = GetBinaryCheckSum(image, range.first, range.last);
  ctx.log.Append(Format("> E2 Data Flash 累加校验和 = 0x%04X.", sums.e2AdditiveSum));
  ctx.log.Append("");
  ctx.listener.E2Filled();
  ctx.unit.E2xViewer.Fill(image, kE2WindowStart, 0, ctx.params.e2Size / 16u);
}

void RefreshMainFlash(ImageContext& ctx) {
  const uint32_t first = ctx.params.flashStartAddress;
  const uint32_t last = ctx.params.flashEndAddress;
  if (ctx.params.familyCode == kFamilyV850) {
    ReportMainSumsV850(ctx, first, last);
    ShowMainFlashV850(ctx, first, last);
  } else {
    ReportMainSumsR32C(ctx, first, last);
    ShowMainFlashR32C(ctx, first, last);
  }
}

void RefreshDataFlash(ImageContext& ctx) {
  if (ctx.params.familyCode == kFamilyV850)
    RefreshDataFlashV850(ctx);
  else
    RefreshDataFlashR32C(ctx);
}

}  // namespace korvex
