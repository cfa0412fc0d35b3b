#include "chips/effective_data_size.h"

#include <algorithm>
#include <string>

namespace korvex {

namespace {

constexpr uint32_t kLine = 16;
constexpr uint32_t kGranuleKiB = 8;

}  // namespace

uint16_t EffectiveKiB(const TargetParams& t, std::span<const uint8_t> image) {
  const uint32_t start = t.flashStartAddress;
  // Erased throughout: the last byte of the line before the first one, plus 256.
  uint32_t last = (start / kLine - 1) * kLine + 255;
  // Backwards from the last byte of the line holding the flash end to the line holding the start.
  const uint64_t bottom = uint64_t{start / kLine} * kLine;
  const uint64_t top = std::min<uint64_t>(uint64_t{t.flashEndAddress / kLine} * kLine + kLine, image.size());
  for (uint64_t offset = top; offset-- > bottom;) {
    if (image[offset] == 0xFF) continue;
    last = static_cast<uint32_t>(offset);
    break;
  }
  // Bytes up to and including the last one: a last byte on a KiB boundary needs that KiB too.
  const uint32_t used = last - start + 1;
  uint32_t kib = used / 1024 + (used % 1024 != 0 ? 1 : 0);
  if (kib % kGranuleKiB != 0) kib += kGranuleKiB - kib % kGranuleKiB;
  return static_cast<uint16_t>(std::min<uint32_t>(kib, t.flashSize));
}

void EffectiveDataSize(TargetParams& t, std::span<const uint8_t> image, InfoLog& log) {
  t.effectiveDataSize = EffectiveKiB(t, image);
  t.effectiveBlockQuotient = static_cast<uint16_t>(t.blockSize ? t.effectiveDataSize / t.blockSize : 0);
  log.Append("> 有效数据空间 ＝ " + std::to_string(t.effectiveDataSize) + "KB.");
  log.Append(std::string(45, '-'));
}

}  // namespace korvex
