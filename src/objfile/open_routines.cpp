// The readers' entry points by file name.
#include <cstdio>
#include <memory>

#include "objfile/objfile.h"
#include "objfile/readers.h"

namespace korvex {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

template <class Read>
ReadResult WithFile(const std::string& fileName, Read&& read) {
  FilePtr file(std::fopen(fileName.c_str(), "rb"));
  if (!file) {
    ReadResult result;
    result.fault = ReadFault::CannotOpen;
    return result;
  }
  return read(file.get());
}

template <class Read>
ReadResult ReadRecordsInto(const std::string& fileName, uint32_t base, std::span<uint8_t> destination,
                           int32_t& start, int32_t& end, Read read) {
  objfile::ImageSink sink(destination, base);
  const ReadResult result = WithFile(fileName, [&](std::FILE* f) { return read(f, sink); });
  if (result.ok()) sink.ReportRange(start, end);
  return result;
}

}  // namespace

ReadResult DoOpenFile_BIN_Routine(const std::string& fileName, std::span<uint8_t> destination, int32_t& end) {
  return WithFile(fileName, [&](std::FILE* f) { return objfile::ReadBinary(f, destination, end); });
}

ReadResult DoOpenFile_HEX_Routine(const std::string& fileName, std::span<uint8_t> destination, int32_t& start,
                                  int32_t& end) {
  return DoOpenFile_HEX32_Routine(fileName, 0, destination, start, end);
}

ReadResult DoOpenFile_S19_Routine(const std::string& fileName, std::span<uint8_t> destination, int32_t& start,
                                  int32_t& end) {
  return DoOpenFile_SXx_Routine(fileName, 0, destination, start, end);
}

ReadResult DoOpenFile_HEX32_Routine(const std::string& fileName, uint32_t base, std::span<uint8_t> destination,
                                    int32_t& start, int32_t& end) {
  return ReadRecordsInto(fileName, base, destination, start, end, objfile::ReadIntelHex);
}

ReadResult DoOpenFile_SXx_Routine(const std::string& fileName, uint32_t base, std::span<uint8_t> destination,
                                  int32_t& start, int32_t& end) {
  return ReadRecordsInto(fileName, base, destination, start, end, objfile::ReadSRecords);
}

}  // namespace korvex
