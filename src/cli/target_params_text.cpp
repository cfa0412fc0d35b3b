#include "cli/target_params_text.h"

#include <cstdio>

namespace korvex::cli {

namespace {

struct Field {
  const char* name;
  int bytes;  // width of the hexadecimal form
  int64_t (*get)(const TargetParams&);
};

#define KORVEX_FIELD(member, bytes)                                         \
  {                                                                         \
#member, bytes, [](const TargetParams& t) { return int64_t{t.member}; } \
  }

constexpr Field kFields[] = {
    KORVEX_FIELD(familyCode, 1),
    KORVEX_FIELD(chipTypeCode, 1),
    KORVEX_FIELD(chipIndex, 1),
    KORVEX_FIELD(v850e2Flag, 1),
    KORVEX_FIELD(specialChipFlag, 1),
    KORVEX_FIELD(flashSize, 2),
    KORVEX_FIELD(blockSize, 2),
    KORVEX_FIELD(blockCount, 2),
    KORVEX_FIELD(dataFlashSize, 2),
    KORVEX_FIELD(dataFlashExtent, 2),
    KORVEX_FIELD(dataFlashWord, 2),
    KORVEX_FIELD(dataFlashModeCode, 1),
    KORVEX_FIELD(dataFlashDoublingFlag, 1),
    KORVEX_FIELD(e2Size, 2),
    KORVEX_FIELD(flashStartAddress, 4),
    KORVEX_FIELD(flashEndAddress, 4),
    KORVEX_FIELD(dataFlashStartAddress, 4),
    KORVEX_FIELD(dataFlashEndAddress, 4),
    KORVEX_FIELD(dataFlashWindowStart, 4),
    KORVEX_FIELD(dataFlashWindowEnd, 4),
    KORVEX_FIELD(e2WindowStart, 4),
    KORVEX_FIELD(e2WindowEnd, 4),
    KORVEX_FIELD(chipCapabilityCode, 1),
    KORVEX_FIELD(clockCode, 1),
    KORVEX_FIELD(interfaceByte, 1),
    KORVEX_FIELD(oscillatorIndex, 1),
    KORVEX_FIELD(protectionByte, 1),
    KORVEX_FIELD(operationFlags, 1),
    KORVEX_FIELD(resetPowerFlags, 1),
    KORVEX_FIELD(vddSettleTime, 1),
    KORVEX_FIELD(resetSettleTime, 1),
    KORVEX_FIELD(autoStartFlag, 1),
    KORVEX_FIELD(startBlock, 2),
    KORVEX_FIELD(endBlock, 2),
    KORVEX_FIELD(rangeStartPage, 2),
    KORVEX_FIELD(rangeEndPage, 2),
    KORVEX_FIELD(blockRangeChecksum, 2),
    KORVEX_FIELD(flashUnitCount, 1),
    KORVEX_FIELD(effectiveDataSize, 2),
    KORVEX_FIELD(effectiveBlockQuotient, 2),
    KORVEX_FIELD(serialNumberEnable, 1),
    KORVEX_FIELD(serialNumberLength, 1),
    KORVEX_FIELD(serialNumberLow, 4),
    KORVEX_FIELD(serialNumberHigh, 4),
    KORVEX_FIELD(serialNumberAddress, 4),
    KORVEX_FIELD(serialNumberIncrement, 1),
    KORVEX_FIELD(quantityLimitEnable, 1),
    KORVEX_FIELD(quantityLimit, 4),
    KORVEX_FIELD(flashShieldStartBlock, 2),
    KORVEX_FIELD(flashShieldEndBlock, 2),
    KORVEX_FIELD(optionWord1, 2),
    KORVEX_FIELD(optionWord2, 2),
    KORVEX_FIELD(chipAdditiveSum, 2),
    KORVEX_FIELD(chipSpecialSum, 2),
    KORVEX_FIELD(dataFlashAdditiveSum, 2),
    KORVEX_FIELD(dataFlashSpecialSum, 2),
    KORVEX_FIELD(chipCrc32, 4),
    KORVEX_FIELD(combinedCrcWord, 4),
    KORVEX_FIELD(downloadRandomByte, 1),
    KORVEX_FIELD(reservedByte1, 1),
    KORVEX_FIELD(reservedByte2, 1),
};

#undef KORVEX_FIELD

}  // namespace

std::string TargetParamsText(const TargetParams& t) {
  std::string text;
  char line[96];
  for (const Field& f : kFields) {
    const int64_t value = f.get(t);
    const uint64_t bits =
        static_cast<uint64_t>(value) & (f.bytes == 4 ? 0xFFFFFFFFu : (1u << (8 * f.bytes)) - 1);
    std::snprintf(line, sizeof line, "  %-24s %11lld  0x%0*llX\n", f.name, static_cast<long long>(value),
                  2 * f.bytes, static_cast<unsigned long long>(bits));
    text += line;
  }
  text += "  ocdId                   ";
  for (uint8_t b : t.ocdId) {
    std::snprintf(line, sizeof line, " %02X", b);
    text += line;
  }
  return text + "\n";
}

std::string HexLines(std::span<const uint8_t> bytes) {
  std::string text;
  char cell[32];  // room for any offset a size_t can hold
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i % 16 == 0) {
      std::snprintf(cell, sizeof cell, "%s  %04zX:", i ? "\n" : "", i);
      text += cell;
    }
    std::snprintf(cell, sizeof cell, " %02X", bytes[i]);
    text += cell;
  }
  return bytes.empty() ? text : text + "\n";
}

}  // namespace korvex::cli
