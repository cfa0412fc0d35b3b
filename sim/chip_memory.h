#pragma once
// The chip in the programmer's socket: main flash, data flash and E2, with flash semantics
// (erasing sets 0xFF, programming can only clear bits), and its security, OCD-ID and option
// bytes. Its geometry comes from the frames: a frame naming another chip puts a fresh one in.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace korvex::sim {

inline constexpr uint8_t kErased = 0xFF;
inline constexpr size_t kMaxFlashKiB = 4096;     // the host's main flash image
inline constexpr size_t kMaxDataFlashKiB = 128;  // the host's data flash image
inline constexpr size_t kE2Bytes = 8192;         // M16C/R32C chips

// What identifies the chip and sizes its memory.
struct ChipKey {
  uint8_t familyCode = 0;
  uint8_t chipTypeCode = 0;
  uint8_t chipIndex = 0;
  uint16_t flashKiB = 0;
  uint16_t dataFlashKiB = 0;
  bool operator==(const ChipKey&) const = default;
};

// How a fresh chip comes out of the tray.
struct FreshChip {
  std::optional<uint64_t> fillSeed;  // none: erased; else pseudo-random contents from the seed
  std::string name;                  // in the signature; empty: made from type code and index
  uint8_t security = 0xFF;           // every protection bit 1: nothing prohibited
  std::array<uint8_t, 12> ocdId = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  std::array<uint8_t, 4> optionBytes = {0xFF, 0xFF, 0xFF, 0xFF};
};

enum class Area : uint8_t { MainFlash, DataFlash, E2 };

class ChipMemory {
 public:
  ChipMemory() = default;
  ChipMemory(const ChipKey& key, const FreshChip& fresh);

  const ChipKey& Key() const { return key_; }
  bool IsV850E2() const { return key_.familyCode == 7 && key_.chipTypeCode >= 0xC0; }
  bool HasE2() const { return !e2_.empty(); }

  std::span<uint8_t> Bytes(Area area);
  std::span<const uint8_t> Bytes(Area area) const;
  // The part of [offset, offset + length) inside the area; empty when offset is past its end.
  std::span<uint8_t> Range(Area area, size_t offset, size_t length);
  std::span<const uint8_t> Range(Area area, size_t offset, size_t length) const;

  void Erase(std::span<uint8_t> range);
  // Flash can only clear bits: each cell becomes cell AND data.
  void Program(std::span<uint8_t> range, const uint8_t* data);
  static bool IsBlank(std::span<const uint8_t> range);

  uint8_t security = 0xFF;
  std::array<uint8_t, 12> ocdId{};
  std::array<uint8_t, 4> optionBytes{};
  std::string name;

 private:
  std::vector<uint8_t>& Storage(Area area);

  ChipKey key_;
  std::vector<uint8_t> main_, dataFlash_, e2_;
};

// The signature name of a chip without a configured one: "D70F" + type code + index.
std::string DefaultChipName(const ChipKey& key);

}  // namespace korvex::sim
