#include "images/memory_images.h"

#include <algorithm>
#include <array>

#include "common/target_params.h"

namespace korvex {

namespace {

enum class Area : uint8_t { MainFlash, DataFlash };

struct ClearSpan {
  ClearRange range;
  Area area;
  uint32_t first;  // offset in the area's image
  uint32_t count;
};

constexpr std::array<ClearSpan, 5> kClearSpans = {{
    {ClearRange::MainFileMainFlash, Area::MainFlash, 0, 0x200000},
    {ClearRange::MainFileDataFlash, Area::DataFlash, 0, kDataFlashCapacity},
    {ClearRange::DataFlashV850, Area::DataFlash, 0, kDataFlashCapacity},
    {ClearRange::DataFlashR32C, Area::DataFlash, 0, 0x2000},
    {ClearRange::E2File, Area::DataFlash, kE2ImageOffset, 0xE000},
}};

}  // namespace

uint32_t MainFlashOffset(uint8_t familyCode, uint32_t address) {
  return familyCode == kFamilyV850 ? address : address - kR32CWindowBase;  // modulo 2^32
}

void Clear(MemoryImages& images, ClearRange range) {
  for (const ClearSpan& span : kClearSpans) {
    if (span.range != range) continue;
    const std::span<uint8_t> image = span.area == Area::MainFlash ? images.MainFlash() : images.DataFlash();
    std::fill_n(image.begin() + span.first, span.count, kErased);
  }
}

}  // namespace korvex
