// The readers' entry points by file name.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string_view>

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

// A text file's lines: a regular file mapped whole, anything else read as a stream.
class TextFile {
 public:
  explicit TextFile(const std::string& fileName) : fd_(open(fileName.c_str(), O_RDONLY | O_CLOEXEC)) {
    struct stat info;
    if (fd_ < 0 || fstat(fd_, &info) != 0) return;
    size_ = static_cast<size_t>(info.st_size);
    if (S_ISREG(info.st_mode) && size_ > 0) {
      void* text = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd_, 0);
      if (text != MAP_FAILED) text_ = static_cast<const char*>(text);
    }
    if (text_ == nullptr && !(S_ISREG(info.st_mode) && size_ == 0)) stream_ = fdopen(fd_, "rb");
    if (stream_ != nullptr) fd_ = -1;  // the stream owns it now
  }
  ~TextFile() {
    if (text_ != nullptr) munmap(const_cast<char*>(text_), size_);
    if (stream_ != nullptr) std::fclose(stream_);
    if (fd_ >= 0) close(fd_);
  }
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  bool Opened() const { return fd_ >= 0 || stream_ != nullptr; }
  template <class Read>
  ReadResult Lines(Read&& read) {
    if (stream_ != nullptr) {
      objfile::LineReader lines(stream_);
      return read(lines);
    }
    objfile::LineReader lines(std::string_view(text_, text_ ? size_ : 0));
    return read(lines);
  }

 private:
  int fd_;
  size_t size_ = 0;
  const char* text_ = nullptr;
  std::FILE* stream_ = nullptr;
};

template <class Read>
ReadResult ReadRecordsInto(const std::string& fileName, uint32_t base, std::span<uint8_t> destination,
                           int32_t& start, int32_t& end, Read read) {
  TextFile file(fileName);
  if (!file.Opened()) {
    ReadResult result;
    result.fault = ReadFault::CannotOpen;
    return result;
  }
  objfile::ImageSink sink(destination, base);
  const ReadResult result = file.Lines([&](objfile::LineReader& lines) { return read(lines, sink); });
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

ReadResult DoOpenFile_HEX32_Routine(const std::string& fileName, uint32_t base,
                                    std::span<uint8_t> destination, int32_t& start, int32_t& end) {
  return ReadRecordsInto(fileName, base, destination, start, end, objfile::ReadIntelHex);
}

ReadResult DoOpenFile_SXx_Routine(const std::string& fileName, uint32_t base, std::span<uint8_t> destination,
                                  int32_t& start, int32_t& end) {
  return ReadRecordsInto(fileName, base, destination, start, end, objfile::ReadSRecords);
}

}  // namespace korvex
