#include "common/frame_trace.h"

#include "common/utc_time.h"

namespace korvex {

std::string FrameTraceLine(TraceDirection direction, std::span<const uint8_t> bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string line = UtcNow() + ' ' + static_cast<char>(direction) + ' ';
  line.reserve(line.size() + 2 * bytes.size() + 1);
  for (const uint8_t byte : bytes) {
    line += kHex[byte >> 4];
    line += kHex[byte & 0xF];
  }
  return line + '\n';
}

}  // namespace korvex
