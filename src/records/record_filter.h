#pragma once
// Which records a query, a summary or an export covers. Empty texts match everything.
#include <optional>
#include <string>

namespace korvex {

enum class ResultFilter { Any, Ok, Failed };

struct RecordFilter {
  std::string since = {};  // started at or after: a UTC time, or a leading part of one (2026-12-31)
  std::string until = {};  // started at or before, the whole of what is named (2026-12-31: that day)
  std::string chip = {};
  std::string serial = {};   // as the record holds it
  std::string fileCrc = {};  // the main file's CRC-32, as TimeBound and FileCrcText take it
  std::string station = {};
  std::string gang = {};  // the records of one gang run, by its id
  ResultFilter result = ResultFilter::Any;
};

// A filter as typed, each text by the name of its option ("since", "until", "chip", "serial",
// "file-crc", "station", "result", "gang"); empty texts match everything.
struct FilterTexts {
  std::string since, until, chip, serial, fileCrc, station, result, gang = {};
};
// Nothing when a text is not valid: `field` is then its name and `error` what it takes.
std::optional<RecordFilter> ReadFilter(const FilterTexts& texts, std::string& field, std::string& error);

// A time bound as given on the command line: a leading part of "2026-12-31T09:30:00.123Z" of
// at least the date; nothing when it is not one.
std::optional<std::string> TimeBound(const std::string& text);
// A CRC-32 typed as "1a2b3c4d" or "0x1A2B3C4D", as the log shows it: "0x1A2B3C4D".
std::optional<std::string> FileCrcText(const std::string& text);

}  // namespace korvex
