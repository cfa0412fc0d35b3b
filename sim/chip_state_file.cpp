#include "sim/chip_state_file.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "common/atomic_file.h"

namespace korvex::sim {
namespace {

// Layout: magic, family, type, index, flash KiB (16-bit), data flash KiB (16-bit), E2 bytes
// (32-bit), security, OCD-ID (12), option bytes (4), name length and name, then the main
// flash, the data flash and the E2 bytes. Little-endian.
constexpr char kMagic[8] = {'K', 'V', 'X', 'C', 'H', 'I', 'P', '1'};
constexpr size_t kMaxNameLength = 64;

void Put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool Take(size_t n, const uint8_t*& at) {
    if (bytes_.size() - next_ < n) return false;
    at = bytes_.data() + next_;
    next_ += n;
    return true;
  }
  bool Get(uint32_t& value, int n) {
    const uint8_t* at = nullptr;
    if (!Take(static_cast<size_t>(n), at)) return false;
    value = 0;
    for (int i = n; i-- > 0;) value = value << 8 | at[i];
    return true;
  }
  bool AtEnd() const { return next_ == bytes_.size(); }

 private:
  std::span<const uint8_t> bytes_;
  size_t next_ = 0;
};

}  // namespace

std::string SaveChipState(const std::string& path, const ChipMemory& chip) {
  const ChipKey& key = chip.Key();
  std::vector<uint8_t> out(std::begin(kMagic), std::end(kMagic));
  Put(out, key.familyCode, 1);
  Put(out, key.chipTypeCode, 1);
  Put(out, key.chipIndex, 1);
  Put(out, key.flashKiB, 2);
  Put(out, key.dataFlashKiB, 2);
  Put(out, static_cast<uint32_t>(chip.Bytes(Area::E2).size()), 4);
  Put(out, chip.security, 1);
  out.insert(out.end(), chip.ocdId.begin(), chip.ocdId.end());
  out.insert(out.end(), chip.optionBytes.begin(), chip.optionBytes.end());
  const size_t nameLength = std::min(chip.name.size(), kMaxNameLength);
  Put(out, static_cast<uint32_t>(nameLength), 1);
  out.insert(out.end(), chip.name.begin(), chip.name.begin() + static_cast<std::ptrdiff_t>(nameLength));
  for (Area area : {Area::MainFlash, Area::DataFlash, Area::E2}) {
    const std::span<const uint8_t> bytes = chip.Bytes(area);
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  const AtomicFileResult written = WriteFileAtomically(path, std::span<const uint8_t>(out));
  return written.ok() ? std::string() : "cannot write " + path + ": " + written.Reason();
}

std::optional<ChipMemory> ParseChipState(std::span<const uint8_t> bytes) {
  Reader reader(bytes);
  const uint8_t* at = nullptr;
  uint32_t family, type, index, flashKiB, dataFlashKiB, e2Bytes, security, nameLength;
  if (!reader.Take(sizeof kMagic, at) || std::memcmp(at, kMagic, sizeof kMagic) != 0 ||
      !reader.Get(family, 1) || !reader.Get(type, 1) || !reader.Get(index, 1) || !reader.Get(flashKiB, 2) ||
      !reader.Get(dataFlashKiB, 2) || !reader.Get(e2Bytes, 4) || !reader.Get(security, 1) ||
      flashKiB > kMaxFlashKiB || dataFlashKiB > kMaxDataFlashKiB)
    return std::nullopt;
  ChipMemory chip(
      ChipKey{static_cast<uint8_t>(family), static_cast<uint8_t>(type), static_cast<uint8_t>(index),
              static_cast<uint16_t>(flashKiB), static_cast<uint16_t>(dataFlashKiB)},
      FreshChip{});
  if (e2Bytes != chip.Bytes(Area::E2).size()) return std::nullopt;
  chip.security = static_cast<uint8_t>(security);
  if (!reader.Take(chip.ocdId.size(), at)) return std::nullopt;
  std::copy_n(at, chip.ocdId.size(), chip.ocdId.begin());
  if (!reader.Take(chip.optionBytes.size(), at)) return std::nullopt;
  std::copy_n(at, chip.optionBytes.size(), chip.optionBytes.begin());
  if (!reader.Get(nameLength, 1) || nameLength > kMaxNameLength || !reader.Take(nameLength, at))
    return std::nullopt;
  chip.name.assign(at, at + nameLength);
  for (Area area : {Area::MainFlash, Area::DataFlash, Area::E2}) {
    const std::span<uint8_t> memory = chip.Bytes(area);
    if (!reader.Take(memory.size(), at)) return std::nullopt;
    std::copy_n(at, memory.size(), memory.begin());
  }
  if (!reader.AtEnd()) return std::nullopt;
  return chip;
}

std::optional<ChipMemory> LoadChipState(const std::string& path, std::string& error) {
  error.clear();
  std::error_code missing;
  if (!std::filesystem::exists(path, missing) && !missing) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot read the state " + path;
    return std::nullopt;
  }
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::optional<ChipMemory> chip = ParseChipState(bytes);
  if (!chip) error = path + " is not a chip state file of this simulator";
  return chip;
}

}  // namespace korvex::sim
