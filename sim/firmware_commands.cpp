// What the firmware does per command byte. Every command the host sends has a row in the
// table.
#include <algorithm>

#include "device_link/frame_layout.h"
#include "sim/chip_info_reply.h"
#include "sim/chip_protection.h"
#include "sim/firmware.h"
#include "sim/firmware_results.h"

namespace korvex {
namespace {

// No wrap here, unlike PageOffset: a counter of 1025 gives byte 1049600 from this one and byte
// 1024 from that one.
size_t KiB(uint16_t blockCounter) { return size_t{blockCounter} * 1024; }
// Data flash and E2 pages wrap at 1024 KiB, as the host counts them.
size_t PageOffset(uint16_t blockCounter) { return KiB(blockCounter % 1024); }

}  // namespace

// FindCommand returns the first row that matches, so a second row for the same byte would never be
// reached. 0x93 goes on to kDeviceCommands, where the request's argument picks the operation.
const Firmware::Command Firmware::kCommands[] = {
    {0x93, FrameShape::Command, &Firmware::RunDeviceCommand},
    {0x9B, FrameShape::Command, &Firmware::ReadMainFlash},
    {0x9D, FrameShape::Command, &Firmware::ReadDataFlash},
    {0x97, FrameShape::Command, &Firmware::ReadE2},
    {0x9E, FrameShape::Command, &Firmware::ReadChipInformation},
    {0x95, FrameShape::Programming, &Firmware::ProgramMainFlash},
    {0x99, FrameShape::Programming, &Firmware::ProgramDataFlash},
    {0x96, FrameShape::Programming, &Firmware::ProgramE2},
    {0x55, FrameShape::Download, &Firmware::StoreDownload},
    {0x53, FrameShape::Configuration, &Firmware::StoreConfiguration},
};

// Null means the byte has no row; otherwise the result points into the static table and stays
// valid.
const Firmware::Command* Firmware::FindCommand(uint8_t command) {
  for (const Command& entry : kCommands)
    if (entry.command == command) return &entry;
  return nullptr;
}

// The old chip's contents are dropped. Raising the counter is what makes ChipKeeper see a change;
// its Restore reads the counter after inserting, so a chip just loaded is not written straight
// back.
void Firmware::InsertChip(sim::ChipMemory chip) {
  chip_ = std::move(chip);
  ++chipChanges_;
}

// Gives the handlers that work on a chip the one their frame describes, and fills params on the
// way. On null, refusal holds the result code to answer with. The limits are checked before a chip
// is built, so an oversized request leaves the current chip in place.
sim::ChipMemory* Firmware::SelectChip(const Request& request, sim::FrameParams& params, uint8_t& refusal) {
  params = sim::ReadParameterBlock(request.frame + kParameterBlockAt, Extended());
  const sim::ChipKey key{request.frame[kHeaderFamily], request.frame[kHeaderChipType],
                         request.frame[kHeaderChipIndex], params.flashKiB, params.dataFlashKiB};
  if (key.flashKiB > sim::kMaxFlashKiB || key.dataFlashKiB > sim::kMaxDataFlashKiB) {
    refusal = kResultInvalidData;
    return nullptr;
  }
  // A frame with another key means another chip in the socket: after 64 KiB of flash, a frame that
  // says 128 KiB starts a new chip from options_.freshChip, even when the command only reads.
  if (!chip_ || chip_->Key() != key) InsertChip(sim::ChipMemory(key, options_.freshChip));
  return &*chip_;
}

// The order of the checks decides the answer: a chip without E2 reports the area as unsupported
// before its read protection is looked at, and the range is tested last.
uint8_t Firmware::ReadArea(sim::Area area, const Request& request, size_t offset,
                           std::vector<uint8_t>& data) {
  sim::FrameParams params;
  uint8_t refusal = 0;
  const sim::ChipMemory* chip = SelectChip(request, params, refusal);
  if (!chip) return refusal;
  if (area == sim::Area::E2 && !chip->HasE2()) return kResultUnsupported;
  if (sim::Prohibits(*chip, sim::Guarded::Read)) return kResultProtected;
  const std::span<const uint8_t> bytes = chip->Range(area, offset, kDataBytes);
  if (bytes.empty()) return kResultInvalidData;
  // Filled to full size first, so a range shorter than kDataBytes still gives a whole reply, with
  // kErased behind the chip's bytes.
  data.assign(kDataBytes, sim::kErased);
  std::copy(bytes.begin(), bytes.end(), data.begin());
  return kResultOk;
}

uint8_t Firmware::ProgramArea(sim::Area area, const Request& request, size_t offset) {
  sim::FrameParams params;
  uint8_t refusal = 0;
  sim::ChipMemory* chip = SelectChip(request, params, refusal);
  if (!chip) return refusal;
  if (area == sim::Area::E2 && !chip->HasE2()) return kResultUnsupported;
  // The Program guard is asked for main flash only; data flash and E2 go straight to the range
  // check.
  if (area == sim::Area::MainFlash && sim::Prohibits(*chip, sim::Guarded::Program)) return kResultProtected;
  const std::span<uint8_t> cells = chip->Range(area, offset, kDataBytes);
  if (cells.empty()) return kResultInvalidData;
  // The data sits behind the header, whose length depends on extended frame mode.
  chip->Program(cells, request.frame + HeaderLength(Extended()));
  ++chipChanges_;
  return kResultOk;
}

uint8_t Firmware::ReadMainFlash(const Request& request, std::vector<uint8_t>& data) {
  return ReadArea(sim::Area::MainFlash, request, KiB(request.argument), data);
}

// The page wraps, so counter 1026 reads from byte 2048, the same place as counter 2.
uint8_t Firmware::ReadDataFlash(const Request& request, std::vector<uint8_t>& data) {
  return ReadArea(sim::Area::DataFlash, request, PageOffset(request.argument), data);
}

uint8_t Firmware::ReadE2(const Request& request, std::vector<uint8_t>& data) {
  return ReadArea(sim::Area::E2, request, PageOffset(request.argument), data);
}

// The unnamed vector is there because the table needs one signature for its handlers; programming
// puts no data in the reply.
uint8_t Firmware::ProgramMainFlash(const Request& request, std::vector<uint8_t>&) {
  return ProgramArea(sim::Area::MainFlash, request, KiB(request.argument));
}

uint8_t Firmware::ProgramDataFlash(const Request& request, std::vector<uint8_t>&) {
  return ProgramArea(sim::Area::DataFlash, request, PageOffset(request.argument));
}

uint8_t Firmware::ProgramE2(const Request& request, std::vector<uint8_t>&) {
  return ProgramArea(sim::Area::E2, request, PageOffset(request.argument));
}

// Asks for no protection, so a chip that prohibits reading still tells what it is.
uint8_t Firmware::ReadChipInformation(const Request& request, std::vector<uint8_t>& data) {
  sim::FrameParams params;
  uint8_t refusal = 0;
  const sim::ChipMemory* chip = SelectChip(request, params, refusal);
  if (!chip) return refusal;
  data = sim::ChipInformationData(*chip);
  return kResultOk;
}

// Leaves the simulated chip alone and fills the programmer's own memory. A dump written here holds
// the new configuration with both images still erased. A failed dump does not change the result;
// the error is kept in dumpError_ for main to report.
uint8_t Firmware::StoreConfiguration(const Request& request, std::vector<uint8_t>&) {
  const uint8_t result = programmer_.StoreConfiguration(request.frame, request.argument);
  if (result == kResultOk && !options_.dumpDirectory.empty())
    dumpError_ = programmer_.WriteDump(options_.dumpDirectory);
  return result;
}

// The piece starts where other frames have their parameter block. Pieces in the middle of an image
// cause no dump, and a later dump that succeeds clears the earlier error.
uint8_t Firmware::StoreDownload(const Request& request, std::vector<uint8_t>&) {
  bool areaDone = false;
  const uint8_t result =
      programmer_.StoreDownload(request.argument, request.frame + kParameterBlockAt, areaDone);
  // Written before the reply, so the dump is complete when the host sees the last piece answered.
  if (areaDone && !options_.dumpDirectory.empty()) dumpError_ = programmer_.WriteDump(options_.dumpDirectory);
  return result;
}

}  // namespace korvex
