#include "images/image_saving.h"

#include <array>

#include "common/view_pages.h"
#include "objfile/objfile.h"

namespace korvex {

namespace {

using Writer = WriteResult (*)(const std::string&, std::span<const uint8_t>, uint32_t, uint32_t);

// V850 main flash writers by the save dialog's filter entry (1-based).
constexpr std::array<Writer, 3> kMainFlashWriters = {
    &DoSaveToBinaryFile,
    [](const std::string& name, std::span<const uint8_t> image, uint32_t first, uint32_t last) {
      return SavBinaryToHexFileRT(name, image, first, last);
    },
    [](const std::string& name, std::span<const uint8_t> image, uint32_t first, uint32_t last) {
      return SaveBinaryToMotFileRT(name, image, first, last);
    },
};

FileDialogResult RunSaveDialog(ImageContext& ctx) {
  FileDialogRequest& request = ctx.unit.dialogs.SaveDialog1;
  const FileDialogResult result = ctx.dialogs.SaveFile(request);
  if (result.accepted) {
    request.filterIndex = result.filterIndex;
    request.fileName = result.path;
  }
  return result;
}

// The saved line, or the fault when the file could not be written.
void LogSaved(ImageContext& ctx, const WriteResult& result, const std::string& fileName,
              const std::string& savedLine) {
  if (result.ok())
    ctx.log.Append(savedLine);
  else
    ctx.log.Append(">写文件错误：" + WriteFaultText(result) + " \"" + fileName + "\"！",
                   LogSeverity::Failure);
}

}  // namespace

void FileSaveBtnClick(ImageContext& ctx) {
  FileDialogRequest& request = ctx.unit.dialogs.SaveDialog1;
  request.filter = kSaveDialogFilter;
  request.defaultExt = "*.Bin";
  if (ctx.state.fileLoaded == 0) return;
  const FileDialogResult chosen = RunSaveDialog(ctx);
  if (!chosen.accepted) return;
  const TargetParams& t = ctx.params;
  const std::span<const uint8_t> image = ctx.unit.images.MainFlash();
  WriteResult result;
  if (t.familyCode == kFamilyV850) {
    const int entry = chosen.filterIndex;
    if (entry >= 1 && entry <= static_cast<int>(kMainFlashWriters.size()))
      result = kMainFlashWriters[entry - 1](chosen.path, image, t.flashStartAddress, t.flashEndAddress);
  } else {
    result = DoSaveToBinaryFile(chosen.path, image, MainFlashOffset(t.familyCode, t.flashStartAddress),
                                MainFlashOffset(t.familyCode, t.flashEndAddress));
  }
  LogSaved(ctx, result, chosen.path, "> Main Flash has been save to File \"" + chosen.path + "\"!");
}

void SaveDataFlashClick(ImageContext& ctx) {
  const FileDialogResult chosen = RunSaveDialog(ctx);
  if (!chosen.accepted) return;
  const uint32_t last = ctx.params.familyCode == kFamilyV850 ? 0xFFFF : 0x1FFF;
  const WriteResult result = DoSaveToBinaryFile(chosen.path, ctx.unit.images.DataFlash(), 0, last);
  LogSaved(ctx, result, chosen.path, "> Data Flash has beem save to \"" + chosen.path + "\".");
}

void SaveE2Data1Click(ImageContext& ctx) {
  const FileDialogResult chosen = RunSaveDialog(ctx);
  if (!chosen.accepted) return;
  const WriteResult result = DoSaveToBinaryFile(chosen.path, ctx.unit.images.E2(), 0, 0x1FFF);
  LogSaved(ctx, result, chosen.path, "> E2 Data has beem save to \"" + chosen.path + "\".");
}

void N6Click(ImageContext& ctx, int pageShown) {
  switch (pageShown) {
    case kPageMainFlash:
      FileSaveBtnClick(ctx);
      break;
    case kPageDataFlash:
      SaveDataFlashClick(ctx);
      break;
    default:
      SaveE2Data1Click(ctx);
      break;
  }
}

}  // namespace korvex
