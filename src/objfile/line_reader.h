#pragma once
// Reads a text file line by line, either from the whole file in memory or through one fixed
// buffer from a stream: no allocation per line or per file.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "objfile/file_results.h"

namespace korvex::objfile {

class LineReader {
 public:
  // The longest line accepted; the longest record of either format is under 600 characters.
  static constexpr size_t kMaxLine = 64 * 1024;

  // The whole file, e.g. mapped.
  explicit LineReader(std::string_view text);
  // A stream read in pieces through the buffer.
  explicit LineReader(std::FILE* file);

  // The next line without its line end and trailing blanks. False at the end of the file or on
  // a fault (Fault() tells which).
  bool Next(std::string_view& line);
  ReadFault Fault() const { return fault_; }
  uint32_t LineNumber() const { return lineNumber_; }
  bool SawAnyByte() const { return sawAnyByte_; }

 private:
  bool Fill();

  std::FILE* file_ = nullptr;
  std::array<char, kMaxLine> buffer_;  // stream mode only
  const char* cursor_ = nullptr;       // the unread rest: [cursor_, end_)
  const char* end_ = nullptr;
  bool sawAnyByte_ = false;
  uint32_t lineNumber_ = 0;
  ReadFault fault_ = ReadFault::None;
};

}  // namespace korvex::objfile
