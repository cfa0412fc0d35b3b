// What the firmware does per command byte. Every command the host sends has a row in the
// table; the chip memory plugs in here.
#include <algorithm>
#include <iterator>

#include "device_link/config_frame_constants.h"
#include "device_link/frame_layout.h"
#include "sim/firmware.h"
#include "sim/firmware_results.h"

namespace korvex {
namespace {

// Command 0x93 carries the operation in its argument, with the reply data it returns.
struct DeviceCommand {
  uint16_t argument;
  size_t replyData;
};

constexpr DeviceCommand kDeviceCommands[] = {
    {0x03, 0},  // erase main flash
    {0x05, 0},  // blank check main flash
    {0x33, 0},  // verify main flash
    {0x6A, 0},  // write security, OCD-ID and option data
    {0x13, 0},  // erase data flash
    {0x15, 0},  // blank check data flash
    {0x53, 0},  // verify data flash
    {0x73, 8},  // chip checksum: reply bytes 8..15
    {0x23, 0},  // erase E2
};

constexpr size_t kChipInformationLength = 31;  // reply bytes 8..38

}  // namespace

const Firmware::Command Firmware::kCommands[] = {
    {0x93, FrameShape::Command, &Firmware::RunDeviceCommand},
    {0x9B, FrameShape::Command, &Firmware::ReadBlock},  // main flash
    {0x9D, FrameShape::Command, &Firmware::ReadBlock},  // data flash
    {0x97, FrameShape::Command, &Firmware::ReadBlock},  // E2
    {0x9E, FrameShape::Command, &Firmware::ReadChipInformation},
    {0x95, FrameShape::Programming, &Firmware::Accept},  // main flash
    {0x99, FrameShape::Programming, &Firmware::Accept},  // data flash
    {0x96, FrameShape::Programming, &Firmware::Accept},  // E2
    {0x55, FrameShape::Download, &Firmware::Accept},
    {kConfigCommand, FrameShape::Configuration, &Firmware::Configure},
};

const Firmware::Command* Firmware::FindCommand(uint8_t command) {
  for (const Command& entry : kCommands)
    if (entry.command == command) return &entry;
  return nullptr;
}

uint8_t Firmware::RunDeviceCommand(const Request& request, std::vector<uint8_t>& data) {
  const auto* found = std::find_if(std::begin(kDeviceCommands), std::end(kDeviceCommands),
                                   [&](const DeviceCommand& c) { return c.argument == request.argument; });
  if (found == std::end(kDeviceCommands)) return kResultUnsupported;
  data.assign(found->replyData, 0);
  return kResultOk;
}

// Until there is a chip memory, every block reads as erased.
uint8_t Firmware::ReadBlock(const Request&, std::vector<uint8_t>& data) {
  data.assign(kDataBytes, 0xFF);
  return kResultOk;
}

uint8_t Firmware::ReadChipInformation(const Request&, std::vector<uint8_t>& data) {
  data.assign(kChipInformationLength, 0);
  return kResultOk;
}

// The settings travel scrambled and twice: a frame whose tag or copy does not come out right
// is refused.
uint8_t Firmware::Configure(const Request& request, std::vector<uint8_t>&) {
  const uint8_t scramble = ConfigScrambleByte(request.argument);
  auto plain = [&](size_t at) { return static_cast<uint8_t>(request.frame[at] ^ scramble); };
  for (size_t i = 0; i < sizeof kConfigTag; ++i)
    if (plain(kConfigTagAt + i) != static_cast<uint8_t>(kConfigTag[i])) return kResultInvalidData;
  for (size_t i = 0; i < kConfigCopyLength; ++i)
    if (request.frame[kConfigCopySource + i] != request.frame[kConfigCopyAt + i]) return kResultInvalidData;
  return kResultOk;
}

uint8_t Firmware::Accept(const Request&, std::vector<uint8_t>&) { return kResultOk; }

}  // namespace korvex
