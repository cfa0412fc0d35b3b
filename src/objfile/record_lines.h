#pragma once
// What the two text formats share: a line of hex pairs behind a start character, and the walk
// over a file's lines that ends at the end record.
#include <array>
#include <cstdint>
#include <string_view>

#include "objfile/file_results.h"
#include "objfile/hex_digits.h"
#include "objfile/line_reader.h"

namespace korvex::objfile {

// Count or length byte, up to four address bytes, 255 data bytes, checksum.
inline constexpr size_t kMaxRecordBytes = 1 + 4 + 255 + 1;

struct RecordBytes {
  std::array<uint8_t, kMaxRecordBytes> bytes;
  size_t count = 0;
};

// Decodes `digits` (pairs of hex digits) into `out`.
inline ReadFault DecodePairs(std::string_view digits, RecordBytes& out) {
  if (digits.size() % 2 != 0 || digits.size() > 2 * kMaxRecordBytes) return ReadFault::BadRecordLength;
  out.count = digits.size() / 2;
  const auto* text = reinterpret_cast<const unsigned char*>(digits.data());
  uint8_t invalid = 0;
  for (size_t i = 0; i < out.count; ++i) {
    const uint8_t high = kDigitValue[text[2 * i]];
    const uint8_t low = kDigitValue[text[2 * i + 1]];
    invalid |= high | low;
    out.bytes[i] = static_cast<uint8_t>(high << 4 | (low & 0x0F));
  }
  return (invalid & 0xF0) ? ReadFault::BadDigit : ReadFault::None;
}

enum class RecordStep : uint8_t {
  More,
  End,          // the end record: stop reading
  MayBeLast,    // a record after which the file may end without an end record
};

struct LineVerdict {
  ReadFault fault = ReadFault::None;
  RecordStep step = RecordStep::More;
};

// Runs `parse(line)` on every non-blank line until it reports the end record or a fault. A file
// that stops elsewhere than after an end record or a MayBeLast record was cut short.
template <class Parse>
ReadResult WalkRecordLines(std::FILE* file, Parse&& parse) {
  LineReader reader(file);
  ReadResult result;
  std::string_view line;
  bool mayEndHere = false;
  while (reader.Next(line)) {
    if (line.empty()) continue;
    const LineVerdict verdict = parse(line);
    if (verdict.fault != ReadFault::None) {
      result.fault = verdict.fault;
      result.line = reader.LineNumber();
      return result;
    }
    if (verdict.step == RecordStep::End) return result;
    mayEndHere = verdict.step == RecordStep::MayBeLast;
  }
  result.line = reader.LineNumber();
  if (reader.Fault() != ReadFault::None)
    result.fault = reader.Fault();
  else if (!reader.SawAnyByte())
    result.fault = ReadFault::EmptyFile;
  else if (!mayEndHere)
    result.fault = ReadFault::MissingEndRecord;
  return result;
}

}  // namespace korvex::objfile
