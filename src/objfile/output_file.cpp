#include "objfile/output_file.h"

#include <cstring>

namespace korvex::objfile {

OutputFile::OutputFile(const std::string& fileName) : file_(std::fopen(fileName.c_str(), "wb")) {
  if (!file_) fault_ = WriteFault::CannotCreate;
}

OutputFile::~OutputFile() {
  if (file_) std::fclose(file_);
}

void OutputFile::Flush() {
  if (file_ && used_ > 0 && std::fwrite(buffer_.data(), 1, used_, file_) != used_)
    fault_ = WriteFault::WriteFailed;
  used_ = 0;
}

void OutputFile::Write(const void* data, size_t length) {
  if (fault_ != WriteFault::None) return;
  if (length >= buffer_.size()) {  // a whole image: straight to the file
    Flush();
    if (file_ && std::fwrite(data, 1, length, file_) != length) fault_ = WriteFault::WriteFailed;
    return;
  }
  const char* bytes = static_cast<const char*>(data);
  while (length > 0) {
    if (used_ == buffer_.size()) Flush();
    const size_t n = std::min(length, buffer_.size() - used_);
    std::memcpy(buffer_.data() + used_, bytes, n);
    used_ += n;
    bytes += n;
    length -= n;
  }
}

WriteResult OutputFile::Close() {
  if (fault_ == WriteFault::None) Flush();
  if (file_) {
    if (std::fclose(file_) != 0 && fault_ == WriteFault::None) fault_ = WriteFault::WriteFailed;
    file_ = nullptr;
  }
  return {fault_};
}

}  // namespace korvex::objfile
