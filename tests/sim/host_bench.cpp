#include "host_bench.h"

namespace korvex::simtest {
namespace {

constexpr uint8_t kTestOperation = 200;  // any code: the bench's own continuation answers it

// The programmer's version character decides the frame mode on both sides.
FirmwareOptions InMode(FirmwareOptions options, bool extended) {
  options.versionChar = extended ? '3' : '2';
  return options;
}

}  // namespace

HostBench::HostBench(FirmwareOptions options, bool extended)
    : firmware(InMode(std::move(options), extended)) {
  line.Open("SIM1");
  state.deviceConnected = 1;
  state.extendedFrameMode = extended ? 1 : 0;
  state.operationCode = kTestOperation;
  link.SetContinuation(kTestOperation, [this](uint8_t result) { result_ = result; });
  V850(256, 32);
}

int HostBench::Exchange(const std::function<void()>& send) {
  result_ = -1;
  send();
  line.DeliverPending();
  return result_;
}

int HostBench::Command(uint8_t command, uint16_t argument) {
  return Exchange([&] { commands.SendCommand(command, argument); });
}

int HostBench::ProgramMain(uint16_t blockCounter) {
  link.blockCounter = blockCounter;
  return Exchange([&] { commands.SendMainFlashBlock(); });
}

int HostBench::ProgramDataFlash(uint16_t blockCounter) {
  link.blockCounter = blockCounter;
  return Exchange([&] { commands.SendDataFlashPage(); });
}

int HostBench::ProgramE2(uint16_t blockCounter) {
  link.blockCounter = blockCounter;
  return Exchange([&] { commands.SendE2Page(); });
}

int HostBench::ProgramAll(int (HostBench::*program)(uint16_t), uint16_t kib) {
  for (uint16_t k = 0; k < kib; k += 4)
    if (const int result = (this->*program)(k); result != 0) return result;
  return 0;
}

int HostBench::ReadAll(uint8_t command, uint16_t kib, std::vector<uint8_t>& into) {
  into.clear();
  for (uint16_t k = 0; k < kib; k += 4) {
    if (const int result = Command(command, k); result != 0) return result;
    const std::span<const uint8_t> data = ReplyData(4096);
    into.insert(into.end(), data.begin(), data.end());
  }
  return 0;
}

void HostBench::V850(uint16_t flashKiB, uint16_t dataFlashKiB, uint8_t chipType) {
  params.familyCode = kFamilyV850;
  params.chipTypeCode = chipType;
  params.v850e2Flag = chipType >= 0xC0 ? 1 : 0;
  params.chipIndex = 1;
  params.flashSize = flashKiB;
  params.blockSize = 4096;
  params.blockCount = static_cast<uint16_t>(flashKiB / 4);
  params.dataFlashSize = dataFlashKiB;
  params.dataFlashExtent = dataFlashKiB;
  params.e2Size = 0;
  params.flashStartAddress = 0;
  params.flashEndAddress = flashKiB * 1024u - 1;
  params.operationFlags = 0x01;  // whole chip
}

void HostBench::R32C(uint16_t flashKiB) {
  params.familyCode = kFamilyM16CR32C;
  params.chipTypeCode = 0;
  params.v850e2Flag = 0;
  params.chipIndex = 2;
  params.flashSize = flashKiB;
  params.blockSize = 4096;
  params.blockCount = static_cast<uint16_t>(flashKiB / 4);
  params.dataFlashSize = 8;
  params.dataFlashExtent = 8;
  params.e2Size = 8192;
  params.flashStartAddress = 0u - flashKiB * 1024u;
  params.flashEndAddress = 0xFFFFFFFF;
  params.operationFlags = 0x01;
}

void HostBench::TakeSums() {
  const std::span<const uint8_t> chip(mainImage.data() + WindowOffset(), params.flashSize * 1024u);
  const std::span<const uint8_t> flash(dataFlashImage.data(), params.dataFlashExtent * 1024u);
  params.chipAdditiveSum = sim::AdditiveSum(chip);
  params.chipSpecialSum = sim::SpecialSum(chip);
  params.dataFlashAdditiveSum = sim::AdditiveSum(flash);
  params.dataFlashSpecialSum = sim::SpecialSum(flash);
  if (params.familyCode == kFamilyM16CR32C) {
    params.combinedCrcWord = sim::Crc16(chip) | uint32_t{sim::Crc16(flash)} << 16;
  } else {
    params.chipCrc32 = sim::Crc32(chip);
    params.combinedCrcWord = sim::Crc32(flash);
  }
}

void FillPattern(std::span<uint8_t> bytes, uint32_t seed) {
  uint32_t x = seed * 2654435761u + 1;
  for (uint8_t& b : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<uint8_t>(x);
  }
}

}  // namespace korvex::simtest
