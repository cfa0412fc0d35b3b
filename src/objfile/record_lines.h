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
  uint8_t sum = 0;  // of all bytes, modulo 256
};

// Decodes `digits` (pairs of hex digits) into `out`.
inline ReadFault DecodePairs(std::string_view digits, RecordBytes& out) {
  if (digits.size() % 2 != 0 || digits.size() > 2 * kMaxRecordBytes) return ReadFault::BadRecordLength;
  // Locals only in the loop: a store through a byte pointer could alias any field of `out`.
  const size_t count = digits.size() / 2;
  const char* text = digits.data();
  uint8_t* bytes = out.bytes.data();
  uint32_t sum = 0;
  bool valid = true;
  size_t i = 0;
#if defined(__SSE2__)
  for (; i + 16 <= count; i += 16) valid &= DecodeSixteenPairs(text + 2 * i, bytes + i, sum);
#endif
  uint32_t invalid = 0;
  for (; i < count; ++i) {
    const uint16_t value =
        kPairValue[static_cast<uint8_t>(text[2 * i]) | static_cast<uint8_t>(text[2 * i + 1]) << 8];
    invalid |= value;
    sum += value;
    bytes[i] = static_cast<uint8_t>(value);
  }
  out.count = count;
  out.sum = static_cast<uint8_t>(sum);
  return valid && !(invalid & kNotAPair) ? ReadFault::None : ReadFault::BadDigit;
}

enum class RecordStep : uint8_t {
  More,
  End,        // the end record: stop reading
  MayBeLast,  // a record after which the file may end without an end record
};

struct LineVerdict {
  ReadFault fault = ReadFault::None;
  RecordStep step = RecordStep::More;
};

// Runs `parse(line)` on every non-blank line until it reports the end record or a fault. A file
// that stops elsewhere than after an end record or a MayBeLast record was cut short.
template <class Parse>
ReadResult WalkRecordLines(LineReader& reader, Parse&& parse) {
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
