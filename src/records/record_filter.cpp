/*
 * Turns the texts of a typed filter into the form the record queries compare with. ReadFilter is
 * the entry: it puts the time bounds through TimeBound and the checksum through FileCrcText,
 * copies the free texts as they are, and stops at the first text it can't take. An empty text sets
 * no condition, and no state is kept between calls.
 */
#include "records/record_filter.h"

#include <cctype>
#include <cstdio>
#include <string_view>
#include <tuple>

namespace korvex {

std::optional<std::string> TimeBound(const std::string& text) {
  // d: a digit; any other character stands for itself.
  constexpr std::string_view kPattern = "dddd-dd-ddTdd:dd:dd.dddZ";
  // Ten characters are the bare date, the shortest bound taken. Each character is held against the
  // pattern at its own position, so a cut-off time such as 2026-12-31T09 passes with 13.
  if (text.size() < 10 || text.size() > kPattern.size()) return std::nullopt;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
    if (kPattern[i] == 'd' ? !digit : text[i] != kPattern[i]) return std::nullopt;
  }
  return text;
}

std::optional<std::string> FileCrcText(const std::string& text) {
  std::string_view digits = text;
  if (digits.starts_with("0x") || digits.starts_with("0X")) digits.remove_prefix(2);
  // At most eight hex digits, so the value fits in 32 bits.
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  unsigned value = 0;
  for (char c : digits) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c))
                                                   ? c - '0'
                                                   : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10);
  }
  // Two characters of prefix, eight digits and the terminating zero make 11. "1a" gives 1 * 16 +
  // 10 = 26 and comes out as "0x0000001A".
  char out[11];
  std::snprintf(out, sizeof out, "0x%08X", value);
  return out;
}

std::optional<RecordFilter> ReadFilter(const FilterTexts& texts, std::string& field, std::string& error) {
  RecordFilter filter;
  for (const auto& [name, text, bound] :
       {std::tuple{"since", &texts.since, &filter.since}, std::tuple{"until", &texts.until, &filter.until}}) {
    if (text->empty()) continue;
    if (!TimeBound(*text)) {
      field = name;
      error = "takes a UTC time such as 2026-12-31 or 2026-12-31T09:30:00Z, not '" + *text + "'";
      return std::nullopt;
    }
    *bound = *text;
  }
  filter.chip = texts.chip;
  filter.serial = texts.serial;
  filter.station = texts.station;
  filter.gang = texts.gang;
  if (!texts.fileCrc.empty()) {
    const std::optional<std::string> crc = FileCrcText(texts.fileCrc);
    if (!crc) {
      field = "file-crc";
      error = "takes a CRC-32 in hex (1a2b3c4d or 0x1A2B3C4D), not '" + texts.fileCrc + "'";
      return std::nullopt;
    }
    filter.fileCrc = *crc;
  }
  if (!texts.result.empty()) {
    if (texts.result != "ok" && texts.result != "failed") {
      field = "result";
      error = "takes ok or failed, not '" + texts.result + "'";
      return std::nullopt;
    }
    filter.result = texts.result == "ok" ? ResultFilter::Ok : ResultFilter::Failed;
  }
  return filter;
}

}  // namespace korvex
