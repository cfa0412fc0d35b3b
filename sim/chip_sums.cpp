#include "sim/chip_sums.h"

#include "images/crc_tab.h"
#include "objfile/objfile.h"

namespace korvex::sim {
namespace {

uint32_t Last(std::span<const uint8_t> bytes) { return static_cast<uint32_t>(bytes.size() - 1); }

}  // namespace

// An empty area gives what the libraries give for an empty range.
uint16_t AdditiveSum(std::span<const uint8_t> bytes) {
  return bytes.empty() ? 0 : GetBinaryCheckSum(bytes, 0, Last(bytes));
}

uint16_t SpecialSum(std::span<const uint8_t> bytes) {
  return bytes.empty() ? 0 : GetNecCheckSum(bytes, 0, Last(bytes));
}

uint32_t Crc32(std::span<const uint8_t> bytes) {
  return bytes.empty() ? 0xFFFFFFFF : CalcCRC32(bytes, 0, Last(bytes));
}

uint16_t Crc16(std::span<const uint8_t> bytes) {
  return bytes.empty() ? 0xFFFF : CalcCRC16(bytes, 0, Last(bytes));
}

}  // namespace korvex::sim
