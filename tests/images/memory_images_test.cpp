#include "images/memory_images.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/target_params.h"

namespace korvex {
namespace {

TEST(MemoryImages, EveryByteIsErasedBeforeTheFirstLoad) {
  const MemoryImages images;
  EXPECT_EQ(images.MainFlash().size(), 4u * 1024 * 1024);
  EXPECT_EQ(images.DataFlash().size(), 128u * 1024);
  EXPECT_TRUE(
      std::all_of(images.MainFlash().begin(), images.MainFlash().end(), [](uint8_t b) { return b == 0xFF; }));
  EXPECT_TRUE(
      std::all_of(images.DataFlash().begin(), images.DataFlash().end(), [](uint8_t b) { return b == 0xFF; }));
}

TEST(MemoryImages, E2ImageIsTheDataFlashImageFromOffset8192) {
  MemoryImages images;
  images.E2()[0] = 0x5A;
  EXPECT_EQ(images.DataFlash()[0x2000], 0x5A);
  EXPECT_EQ(images.E2().size(), 128u * 1024 - 8192);
}

TEST(MemoryImages, MainFlashOffsetByFamily) {
  const struct {
    uint8_t family;
    uint32_t address, offset;
  } cases[] = {
      {kFamilyV850, 0, 0},
      {kFamilyV850, 0x1FFFFF, 0x1FFFFF},
      {kFamilyM16CR32C, 0xFFF00000, 0},
      {kFamilyM16CR32C, 0xFFF40000, 0x40000},  // a 768 KB chip starts here
      {kFamilyM16CR32C, 0xFFFFFFFF, 0xFFFFF},
      {kFamilyM16CR32C, 0x00060000, 0x160000},  // below the window: past 1 MiB
  };
  for (const auto& c : cases)
    EXPECT_EQ(MainFlashOffset(c.family, c.address), c.offset) << std::hex << c.address;
}

// Each clear range sets exactly its bytes to 0xFF.
TEST(MemoryImages, ClearRanges) {
  const struct {
    ClearRange range;
    bool mainFlash;
    uint32_t first, count;
  } cases[] = {
      {ClearRange::MainFileMainFlash, true, 0, 0x200000}, {ClearRange::MainFileDataFlash, false, 0, 0x20000},
      {ClearRange::DataFlashV850, false, 0, 0x20000},     {ClearRange::DataFlashR32C, false, 0, 0x2000},
      {ClearRange::E2File, false, 0x2000, 0xE000},
  };
  for (const auto& c : cases) {
    MemoryImages images;
    std::fill(images.MainFlash().begin(), images.MainFlash().end(), 0);  // what a read-back might leave
    std::fill(images.DataFlash().begin(), images.DataFlash().end(), 0);
    Clear(images, c.range);
    const std::span<const uint8_t> cleared =
        c.mainFlash ? std::as_const(images).MainFlash() : std::as_const(images).DataFlash();
    const std::span<const uint8_t> other =
        c.mainFlash ? std::as_const(images).DataFlash() : std::as_const(images).MainFlash();
    const auto erased = static_cast<size_t>(std::count(cleared.begin(), cleared.end(), 0xFF));
    EXPECT_EQ(erased, c.count);
    EXPECT_EQ(cleared[c.first], 0xFF);
    EXPECT_EQ(cleared[c.first + c.count - 1], 0xFF);
    EXPECT_EQ(std::count(other.begin(), other.end(), 0xFF), 0);
  }
}

}  // namespace
}  // namespace korvex
