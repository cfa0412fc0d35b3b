// Command 0x93: the operations on a whole area of the chip, chosen by the argument.
#include <algorithm>
#include <span>

#include "common/byte_order.h"
#include "sim/chip_protection.h"
#include "sim/chip_sums.h"
#include "sim/firmware.h"
#include "sim/firmware_results.h"

namespace korvex {
namespace {

constexpr uint8_t kFamilyM16CR32C = 15;
constexpr uint8_t kChipType32BitSums = 0xC0;  // from here on the checksum reply holds CRC-32s

using sim::Area;
using sim::ChipMemory;
using sim::FrameParams;

// The block range of block mode, as chip memory; empty when the frame's range is unusable.
std::span<uint8_t> BlockRange(ChipMemory& chip, const FrameParams& params) {
  if (params.blockCount == 0 || params.endBlock < params.startBlock) return {};
  const size_t blockSize = size_t{params.flashKiB} * 1024 / params.blockCount;
  const size_t blocks = size_t{params.endBlock} - params.startBlock + 1;
  return chip.Range(Area::MainFlash, params.startBlock * blockSize, blocks * blockSize);
}

// The main flash range an erase or blank check works on: the block range in block mode.
std::span<uint8_t> MainRange(ChipMemory& chip, const FrameParams& params) {
  return params.BlockMode() ? BlockRange(chip, params) : chip.Bytes(Area::MainFlash);
}

bool IsR32C(const ChipMemory& chip) { return chip.Key().familyCode == kFamilyM16CR32C; }

}  // namespace

const Firmware::DeviceCommand Firmware::kDeviceCommands[] = {
    {0x03, &Firmware::EraseMainFlash},  {0x05, &Firmware::BlankCheckMainFlash},
    {0x33, &Firmware::VerifyMainFlash}, {0x6A, &Firmware::WriteSecurity},
    {0x13, &Firmware::EraseDataFlash},  {0x15, &Firmware::BlankCheckDataFlash},
    {0x53, &Firmware::VerifyDataFlash}, {0x73, &Firmware::ReadChecksum},
    {0x23, &Firmware::EraseE2},
};

uint8_t Firmware::RunDeviceCommand(const Request& request, std::vector<uint8_t>& data) {
  const auto* found = std::find_if(std::begin(kDeviceCommands), std::end(kDeviceCommands),
                                   [&](const DeviceCommand& c) { return c.argument == request.argument; });
  if (found == std::end(kDeviceCommands)) return kResultUnsupported;
  sim::FrameParams params;
  uint8_t refusal = 0;
  sim::ChipMemory* chip = SelectChip(request, params, refusal);
  if (!chip) return refusal;
  return (this->*found->handler)(*chip, params, data);
}

// Whole chip: the main flash and the data flash. Block mode: the block range, and the data
// flash too when its flag asks for it.
uint8_t Firmware::EraseMainFlash(ChipMemory& chip, const FrameParams& params, std::vector<uint8_t>&) {
  const bool blocks = params.BlockMode();
  if (sim::Prohibits(chip, blocks ? sim::Guarded::BlockErase : sim::Guarded::ChipErase))
    return kResultProtected;
  const std::span<uint8_t> range = MainRange(chip, params);
  if (range.empty() && !chip.Bytes(Area::MainFlash).empty()) return kResultInvalidData;
  chip.Erase(range);
  if (!blocks || (params.operationFlags & sim::kFlagEraseDataFlash)) chip.Erase(chip.Bytes(Area::DataFlash));
  ++chipChanges_;
  return kResultOk;
}

uint8_t Firmware::BlankCheckMainFlash(ChipMemory& chip, const FrameParams& params, std::vector<uint8_t>&) {
  const std::span<uint8_t> range = MainRange(chip, params);
  if (range.empty() && !chip.Bytes(Area::MainFlash).empty()) return kResultInvalidData;
  return ChipMemory::IsBlank(range) ? kResultOk : kResultNotBlank;
}

// Compares the chip with the image sums the frame carries: the block range checksum in block
// mode, else both chip sums and, in extended frame mode, the CRC of the family.
uint8_t Firmware::VerifyMainFlash(ChipMemory& chip, const FrameParams& params, std::vector<uint8_t>&) {
  bool same = false;
  if (params.BlockMode()) {
    const std::span<const uint8_t> range = BlockRange(chip, params);
    if (range.empty()) return kResultInvalidData;
    same = sim::AdditiveSum(range) == params.blockRangeChecksum;
  } else {
    const std::span<const uint8_t> main = chip.Bytes(Area::MainFlash);
    same = sim::AdditiveSum(main) == params.chipAdditiveSum && sim::SpecialSum(main) == params.chipSpecialSum;
    if (same && params.extended)
      same = IsR32C(chip) ? sim::Crc16(main) == static_cast<uint16_t>(params.combinedCrcWord)
                          : sim::Crc32(main) == params.chipCrc32;
  }
  if (!same) return kResultVerifyFailed;
  if ((params.operationFlags & sim::kFlagSecurityAfterVerify) == sim::kFlagSecurityAfterVerify) {
    chip.security &= params.protectionByte;
    ++chipChanges_;
  }
  return kResultOk;
}

// Security flags can only be set (bits cleared), never lifted; option bytes and OCD-ID are
// replaced. A normal-mode frame carries neither the second option word nor the OCD-ID.
uint8_t Firmware::WriteSecurity(ChipMemory& chip, const FrameParams& params, std::vector<uint8_t>&) {
  chip.security &= params.protectionByte;
  chip.optionBytes[0] = static_cast<uint8_t>(params.optionWord1);
  chip.optionBytes[1] = static_cast<uint8_t>(params.optionWord1 >> 8);
  if (params.extended) {
    chip.optionBytes[2] = static_cast<uint8_t>(params.optionWord2);
    chip.optionBytes[3] = static_cast<uint8_t>(params.optionWord2 >> 8);
    chip.ocdId = params.ocdId;
  }
  ++chipChanges_;
  return kResultOk;
}

uint8_t Firmware::EraseDataFlash(ChipMemory& chip, const FrameParams&, std::vector<uint8_t>&) {
  chip.Erase(chip.Bytes(Area::DataFlash));
  ++chipChanges_;
  return kResultOk;
}

uint8_t Firmware::BlankCheckDataFlash(ChipMemory& chip, const FrameParams&, std::vector<uint8_t>&) {
  return ChipMemory::IsBlank(chip.Bytes(Area::DataFlash)) ? kResultOk : kResultNotBlank;
}

uint8_t Firmware::VerifyDataFlash(ChipMemory& chip, const FrameParams& params, std::vector<uint8_t>&) {
  const std::span<const uint8_t> flash = chip.Bytes(Area::DataFlash);
  bool same = sim::AdditiveSum(flash) == params.dataFlashAdditiveSum &&
              sim::SpecialSum(flash) == params.dataFlashSpecialSum;
  if (same && params.extended)
    same = IsR32C(chip) ? sim::Crc16(flash) == static_cast<uint16_t>(params.combinedCrcWord >> 16)
                        : sim::Crc32(flash) == params.combinedCrcWord;
  return same ? kResultOk : kResultVerifyFailed;
}

// Reply bytes 8..15: the CRC-32s of main flash and data flash for the chips whose host reads
// 32-bit sums, else the special and additive sums of each.
uint8_t Firmware::ReadChecksum(ChipMemory& chip, const FrameParams&, std::vector<uint8_t>& data) {
  const std::span<const uint8_t> main = chip.Bytes(Area::MainFlash);
  const std::span<const uint8_t> flash = chip.Bytes(Area::DataFlash);
  data.clear();
  if (chip.Key().chipTypeCode >= kChipType32BitSums) {
    Append32(data, sim::Crc32(main));
    Append32(data, sim::Crc32(flash));
  } else {
    Append16(data, sim::SpecialSum(main));
    Append16(data, sim::AdditiveSum(main));
    Append16(data, sim::SpecialSum(flash));
    Append16(data, sim::AdditiveSum(flash));
  }
  return kResultOk;
}

uint8_t Firmware::EraseE2(ChipMemory& chip, const FrameParams&, std::vector<uint8_t>&) {
  if (!chip.HasE2()) return kResultUnsupported;
  chip.Erase(chip.Bytes(Area::E2));
  ++chipChanges_;
  return kResultOk;
}

}  // namespace korvex
