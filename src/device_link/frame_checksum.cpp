#include "device_link/frame_checksum.h"

namespace korvex {

uint16_t FrameChecksum(const uint8_t* buf, uint32_t first, uint32_t last) {
  if (first > 0xFFFFFF || last > 0xFFFFFF || last < first) return 0;
  uint16_t c = 0;
  for (uint32_t i = first; i <= last; ++i) {
    const uint16_t f = (c & 1) ? 0x4A12 : 0;
    c = static_cast<uint16_t>((c >> 1) ^ buf[i] ^ f);
  }
  return c;
}

}  // namespace korvex
