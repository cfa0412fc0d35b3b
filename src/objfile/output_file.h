#pragma once
// A file written through one fixed buffer; remembers the first fault.
#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "objfile/file_results.h"

namespace korvex::objfile {

class OutputFile {
 public:
  explicit OutputFile(const std::string& fileName);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void Write(const void* data, size_t length);
  void Write(std::string_view text) { Write(text.data(), text.size()); }
  // Flushes and closes; the first fault of the whole write.
  WriteResult Close();

 private:
  void Flush();

  std::FILE* file_;
  std::array<char, 64 * 1024> buffer_;
  size_t used_ = 0;
  WriteFault fault_ = WriteFault::None;
};

}  // namespace korvex::objfile
