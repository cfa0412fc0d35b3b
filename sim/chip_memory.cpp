#include "sim/chip_memory.h"

#include <algorithm>
#include <cstdio>

namespace korvex::sim {
namespace {

constexpr uint8_t kFamilyM16CR32C = 15;

// splitmix64: the same seed gives the same chip on every run.
void FillRandom(uint64_t& state, std::vector<uint8_t>& bytes) {
  for (size_t i = 0; i < bytes.size(); i += 8) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    for (size_t j = 0; j < 8 && i + j < bytes.size(); ++j) bytes[i + j] = static_cast<uint8_t>(z >> (8 * j));
  }
}

}  // namespace

ChipMemory::ChipMemory(const ChipKey& key, const FreshChip& fresh)
    : security(fresh.security),
      ocdId(fresh.ocdId),
      optionBytes(fresh.optionBytes),
      name(fresh.name.empty() ? DefaultChipName(key) : fresh.name),
      key_(key),
      main_(size_t{key.flashKiB} * 1024, kErased),
      dataFlash_(size_t{key.dataFlashKiB} * 1024, kErased),
      e2_(key.familyCode == kFamilyM16CR32C ? kE2Bytes : 0, kErased) {
  if (fresh.fillSeed) {
    uint64_t state = *fresh.fillSeed;
    FillRandom(state, main_);
    FillRandom(state, dataFlash_);
    FillRandom(state, e2_);
  }
}

std::vector<uint8_t>& ChipMemory::Storage(Area area) {
  switch (area) {
    case Area::DataFlash:
      return dataFlash_;
    case Area::E2:
      return e2_;
    case Area::MainFlash:
      break;
  }
  return main_;
}

std::span<uint8_t> ChipMemory::Bytes(Area area) { return Storage(area); }

std::span<const uint8_t> ChipMemory::Bytes(Area area) const {
  return const_cast<ChipMemory*>(this)->Storage(area);
}

std::span<uint8_t> ChipMemory::Range(Area area, size_t offset, size_t length) {
  const std::span<uint8_t> bytes = Bytes(area);
  if (offset >= bytes.size()) return {};
  return bytes.subspan(offset, std::min(length, bytes.size() - offset));
}

std::span<const uint8_t> ChipMemory::Range(Area area, size_t offset, size_t length) const {
  return const_cast<ChipMemory*>(this)->Range(area, offset, length);
}

void ChipMemory::Erase(std::span<uint8_t> range) { std::fill(range.begin(), range.end(), kErased); }

void ChipMemory::Program(std::span<uint8_t> range, const uint8_t* data) {
  for (size_t i = 0; i < range.size(); ++i) range[i] &= data[i];
}

bool ChipMemory::IsBlank(std::span<const uint8_t> range) {
  return std::all_of(range.begin(), range.end(), [](uint8_t b) { return b == kErased; });
}

std::string DefaultChipName(const ChipKey& key) {
  char name[16];
  std::snprintf(name, sizeof name, "D70F%02X%02u", key.chipTypeCode, key.chipIndex % 100u);
  return name;
}

}  // namespace korvex::sim
