#pragma once
// Saving the images to files: the main flash as binary, Intel HEX or S-records (V850) or binary
// (M16C/R32C), the data flash and E2 data as binary. A file that could not be written is
// logged as such instead of as saved.
#include "images/image_unit.h"

namespace korvex {

void FileSaveBtnClick(ImageContext& ctx);
void SaveDataFlashClick(ImageContext& ctx);
void SaveE2Data1Click(ImageContext& ctx);
// The grids' popup "保存当前Buffer数据": the save of the page shown (a ViewPageIndex).
void N6Click(ImageContext& ctx, int pageShown);

}  // namespace korvex
