#pragma once
// The three memory images of the target chip and their address rules.
//
//   main flash image  4 MiB. V850: offset = address. M16C/R32C: offset = (address - 0xFFF00000)
//                     modulo 2^32, so the 1 MiB window 0xFFF00000..0xFFFFFFFF is offsets
//                     0..0xFFFFF and a chip of S KB sits at 0x100000 - S * 1024 .. 0xFFFFF.
//   data flash image  128 KiB from the data flash start address (a V850E2 data flash extent
//                     reaches 128 KB).
//   E2 image          no storage of its own: the data flash image from offset 8,192 on, so
//                     the M16C/R32C data flash (0x60000..) and E2 area (0x62000..) lie side by
//                     side and one file with base 0x60000 fills both.
//
// Every byte starts as 0xFF, the erased state of flash, and each load clears its range to it
// again: a byte no file supplied goes to the chip erased.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>

#include "common/target_params.h"

namespace korvex {

inline constexpr uint32_t kMainFlashCapacity = 4 * 1024 * 1024;
inline constexpr uint32_t kDataFlashCapacity = 128 * 1024;
inline constexpr uint32_t kE2ImageOffset = 8192;  // in the data flash image
inline constexpr uint32_t kR32CWindowSize = 0x100000;
inline constexpr uint32_t kE2WindowStart = 0x62000;
inline constexpr uint8_t kErased = 0xFF;

// Allocated once, erased, for the whole run.
class MemoryImages {
 public:
  MemoryImages()
      : mainFlash_(std::make_unique_for_overwrite<uint8_t[]>(kMainFlashCapacity)),
        dataFlash_(std::make_unique_for_overwrite<uint8_t[]>(kDataFlashCapacity)) {
    std::fill_n(mainFlash_.get(), kMainFlashCapacity, kErased);
    std::fill_n(dataFlash_.get(), kDataFlashCapacity, kErased);
  }

  std::span<uint8_t> MainFlash() { return {mainFlash_.get(), kMainFlashCapacity}; }
  std::span<uint8_t> DataFlash() { return {dataFlash_.get(), kDataFlashCapacity}; }
  std::span<uint8_t> E2() { return DataFlash().subspan(kE2ImageOffset); }
  std::span<const uint8_t> MainFlash() const { return {mainFlash_.get(), kMainFlashCapacity}; }
  std::span<const uint8_t> DataFlash() const { return {dataFlash_.get(), kDataFlashCapacity}; }
  std::span<const uint8_t> E2() const { return DataFlash().subspan(kE2ImageOffset); }

 private:
  std::unique_ptr<uint8_t[]> mainFlash_;
  std::unique_ptr<uint8_t[]> dataFlash_;
};

// Main flash image offset of `address` for the family (7 V850, any other M16C/R32C).
uint32_t MainFlashOffset(uint8_t familyCode, uint32_t address);

// What each load sets to 0xFF before it reads.
enum class ClearRange : uint8_t {
  MainFileMainFlash,  // main flash file: main flash image 0..0x1FFFFF
  MainFileDataFlash,  // main flash file: the whole data flash image, the E2 image within
  DataFlashV850,      // data flash file, V850: the whole data flash image (extents up to 128 KB)
  DataFlashR32C,      // data flash file, M16C/R32C: 0..0x1FFF
  E2File,             // E2 file: 57,344 bytes from E2 image offset 0 (data flash 0x2000..0xFFFF)
};

void Clear(MemoryImages& images, ClearRange range);

}  // namespace korvex
