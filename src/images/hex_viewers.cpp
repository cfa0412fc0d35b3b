#include "images/image_reports.h"

namespace korvex {

namespace {

// ⌈(last − first + 1) / 16⌉ rows; none for a range whose end lies below its start.
uint32_t RowsOf(uint32_t first, uint32_t last) {
  if (last < first) return 0;
  return static_cast<uint32_t>((uint64_t{last} - first + 1 + 15) / 16);
}

}  // namespace

void ShowMainFlashV850(ImageContext& ctx, uint32_t first, uint32_t last) {
  const uint32_t line = first / 16 * 16;
  ctx.unit.HexViewer.Fill(ctx.unit.images.MainFlash(), line, line, RowsOf(first, last));
}

void ShowMainFlashR32C(ImageContext& ctx, uint32_t first, uint32_t last) {
  const uint32_t start = ctx.params.flashStartAddress;
  const uint32_t line = MainFlashOffset(kFamilyM16CR32C, start) / 16 * 16;
  ctx.unit.HexViewer.Fill(ctx.unit.images.MainFlash(), start, line, RowsOf(first, last));
}

}  // namespace korvex
