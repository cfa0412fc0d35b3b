#pragma once
// The checksums the programmer compares with what the host sends, each over a whole area:
// the object-file library's additive and special sums and the CRC unit's CRC-32 and CRC-16.
// The host computes the same values with the same libraries; every call of them is here.
#include <cstdint>
#include <span>

namespace korvex::sim {

uint16_t AdditiveSum(std::span<const uint8_t> bytes);
uint16_t SpecialSum(std::span<const uint8_t> bytes);
uint32_t Crc32(std::span<const uint8_t> bytes);
uint16_t Crc16(std::span<const uint8_t> bytes);

}  // namespace korvex::sim
