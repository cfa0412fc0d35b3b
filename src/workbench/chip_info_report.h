#pragma once
// The chip information report: the reply to the chip information read turned into lines of
// the information log. The reply is the decoded frame from byte 0, with bit 7 of bytes 8..38
// already cleared by the caller. Positions past the end of the reply read as 0.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/info_log.h"

namespace korvex {

// What the report says, field by field (the command line's result event carries it). Hex texts
// are the bytes as the log shows them, blank-separated; empty where the chip's reply has none.
struct ChipInfoFacts {
  std::string signature;
  std::string chipName;
  std::string security;                 // "0x7F"
  std::vector<std::string> protection;  // the log's line for each protection in force
  std::string ocdId;                    // V850E2
  std::string optionBytes;              // V850E2
};
ChipInfoFacts ReadChipInfoFacts(std::span<const uint8_t> reply, uint8_t chipTypeCode);

// V850 chips: signature, flash end address and the protection bits in words.
void ReportChipInfoV850(std::span<const uint8_t> reply, InfoLog& log);
// V850E2 chips: a raw dump, then OCD-ID, security and option bytes.
void ReportChipInfoV850E2(std::span<const uint8_t> reply, InfoLog& log);
// The variant the chip type code calls for: 0xC0 and above are V850E2.
void ReportChipInfo(std::span<const uint8_t> reply, uint8_t chipTypeCode, InfoLog& log);

}  // namespace korvex
