#pragma once
// Loading object files into the images: the window's handlers and the loaders they call.
//
// Each load clears its area's range to 0xFF, reads the file with the reader its extension
// chooses, and refreshes the sums and grids. A file the reader cannot read whole is reported
// in the log with its fault and line; a main flash load that failed clears the file-loaded
// flag and stops, as an unknown extension does, so that nothing is programmed from it. Bytes
// outside the image (for an M16C/R32C main flash file, outside its 1 MiB window) are skipped
// and counted in the log.
#include <string>

#include "images/image_unit.h"

namespace korvex {

// "加载": open dialog, log, then LoadObjectFile.
void FileOpenBtnClick(ImageContext& ctx);
// The main flash object file as "加载" takes it once chosen (also from a project): the chip sum
// cleared, the file-loaded flag, the file fields, then the family's main flash loader.
void LoadObjectFile(ImageContext& ctx, const std::string& fileName);
// OpenDialog1, which keeps the chosen file and filter entry for its next use.
FileDialogResult RunOpenDialog(ImageContext& ctx);
void LoadDataFlashClick(ImageContext& ctx);
void LoadE2Data1Click(ImageContext& ctx);
// The grids' popup "加载数据到Buffer": the load of the page shown (a ViewPageIndex).
void LoadDataFlashCmdClick(ImageContext& ctx, int pageShown);

// Also called by the project loader with a file name.
void LoadMainFileV850(ImageContext& ctx, const std::string& fileName);
void LoadMainFileR32C(ImageContext& ctx, const std::string& fileName);
void LoadDataFlashFileV850(ImageContext& ctx, const std::string& fileName);
void LoadDataFlashFileR32C(ImageContext& ctx, const std::string& fileName);
void LoadE2File(ImageContext& ctx, const std::string& fileName);

// With a chip chosen: true when the loaded main file has a byte inside the chip's flash range;
// else logs kFileOutsideChipLine, clears the file-loaded flag and returns false, so that an
// erased image is never programmed as if it were the file (a file for the other family).
bool MainFileFitsChip(ImageContext& ctx);

// Log texts.
inline constexpr const char* kInvalidFormatLine = ">读文件错误：无效的文件格式！";
inline constexpr const char* kFileOutsideChipLine =
    ">目标文件中没有位于芯片Flash范围内的数据，请加载适合此芯片的文件！";

}  // namespace korvex
