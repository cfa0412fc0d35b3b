#include "device_link/frame_checksum.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvex {
namespace {

struct ChecksumCase {
  std::vector<uint8_t> bytes;
  uint32_t first, last;
  uint16_t expected;
};

TEST(FrameChecksum, Examples) {
  const ChecksumCase cases[] = {
      {{'a', 'b', 'c'}, 0, 2, 0x2543},
      {{0x61}, 0, 0, 0x61},
      {{'x', 'a', 'b', 'c', 'y'}, 1, 3, 0x2543},  // only the span counts
      {{1, 2, 3}, 2, 1, 0},                       // last below first
      {{1, 2, 3}, 0x1000000, 0x1000001, 0},       // beyond 24 bits: never read
  };
  for (const auto& c : cases)
    EXPECT_EQ(FrameChecksum(c.bytes.data(), c.first, c.last), c.expected) << c.first << ".." << c.last;
}

}  // namespace
}  // namespace korvex
