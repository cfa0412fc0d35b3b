#pragma once
// Frames as the host builds them, and one exchange with the firmware model, for the tests.
#include <cstdint>
#include <vector>

#include "sim/firmware.h"

namespace korvex::simtest {

using Bytes = std::vector<uint8_t>;

// A frame of the given shape with a correct header and frame checksum; command and
// programming frames name a 256 KiB V850 chip with 32 KiB of data flash.
Bytes BuildFrame(uint8_t command, uint16_t argument, FrameShape shape, bool extended);
// Stores the frame checksum over all but the last two bytes in the last two.
void Seal(Bytes& frame);

Bytes Encode(const Bytes& raw);

struct Reply {
  int decode;  // what the host's decoder says: 0, 35 or 42
  Bytes frame;
};
// Decodes the first whole frame of what came back.
Reply DecodeReply(const Bytes& line);

// Encodes and feeds one frame, and decodes the answer.
Reply Exchange(Firmware& firmware, const Bytes& raw);

inline const Bytes kProbe = {0xC0, 0xA3, 0xA5, 0x35, 0xC0};

}  // namespace korvex::simtest
