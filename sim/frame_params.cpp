/*
 * Turns a frame's raw parameter block into a FrameParams by reading little fields at fixed byte
 * offsets.
 */
#include "sim/frame_params.h"

#include <algorithm>

#include "common/byte_order.h"

namespace korvex::sim {

FrameParams ReadParameterBlock(const uint8_t* b, bool extended) {
  FrameParams p;
  p.flashKiB = Get16(b, 0);
  p.blockCount = Get16(b, 2);
  p.dataFlashKiB = Get16(b, 6);
  p.protectionByte = b[11];
  p.chipSpecialSum = Get16(b, 16);
  p.chipAdditiveSum = Get16(b, 18);
  p.dataFlashSpecialSum = Get16(b, 20);
  p.dataFlashAdditiveSum = Get16(b, 22);
  p.operationFlags = b[24];
  p.blockRangeChecksum = Get16(b, 26);
  p.optionWord1 = Get16(b, 30);
  p.startBlock = Get16(b, 40);
  p.endBlock = Get16(b, 42);
  p.extended = extended;
  // A normal block ends after 48 bytes, so the reads from 70 on would run past it; the extended
  // fields keep their defaults.
  if (!extended) return p;
  p.optionWord2 = Get16(b, 70);
  p.chipCrc32 = Get32(b, 72);
  p.combinedCrcWord = Get32(b, 76);
  std::copy_n(b + 80, p.ocdId.size(), p.ocdId.begin());
  return p;
}

}  // namespace korvex::sim
