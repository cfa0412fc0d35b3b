#pragma once
// Reads a text file line by line through one fixed buffer: no allocation per line or per file.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "objfile/file_results.h"

namespace korvex::objfile {

class LineReader {
 public:
  // The longest line accepted; the longest record of either format is under 600 characters.
  static constexpr size_t kBufferSize = 64 * 1024;

  explicit LineReader(std::FILE* file) : file_(file) {}

  // The next line without its line end and trailing blanks. False at the end of the file or on
  // a fault (Fault() tells which).
  bool Next(std::string_view& line);
  ReadFault Fault() const { return fault_; }
  uint32_t LineNumber() const { return lineNumber_; }
  bool SawAnyByte() const { return sawAnyByte_; }

 private:
  bool Fill();

  std::FILE* file_;
  std::array<char, kBufferSize> buffer_;
  size_t begin_ = 0;
  size_t end_ = 0;
  bool atEof_ = false;
  bool sawAnyByte_ = false;
  uint32_t lineNumber_ = 0;
  ReadFault fault_ = ReadFault::None;
};

}  // namespace korvex::objfile
