#pragma once
// The pages of the window's view page control: the chip settings and the three hex grids. The
// grids' popup menus act on the image of the page shown.
namespace korvex {

enum ViewPageIndex { kPageChipSet = 0, kPageMainFlash = 1, kPageDataFlash = 2, kPageE2 = 3 };

// The menu entries that load the data flash and E2 images; their file dialogs carry the same titles.
inline constexpr const char* kLoadDataFlashCaption = "加载Data Flash 数据文件";
inline constexpr const char* kLoadE2Caption = "加载E2 Data 数据文件";

}  // namespace korvex
