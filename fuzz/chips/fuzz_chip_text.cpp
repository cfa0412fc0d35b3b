// Operator text in the chip selection: any setup address typed before OK, and any text where
// a part number is expected by the series rules.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "chips/catalogue.h"
#include "chips/selection_record.h"
#include "chips/setup_address.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  if (const auto value = korvex::ParseSetupAddress(text)) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%X", *value);
    if (korvex::ParseSetupAddress(hex) != value) std::abort();
  }

  korvex::SelectionRecord record;
  for (int series = 0; series < korvex::kSeriesCount; ++series) {
    korvex::Derive(record, series, text);
    if (record.blockSize && record.blockCount != uint32_t{record.flashSize} * 1024 / record.blockSize)
      std::abort();
  }
  return 0;
}
