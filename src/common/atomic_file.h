#pragma once
// Every file this system writes is written whole or not at all: the bytes go to a new file
// beside the target, reach the disk, and only then take the target's name. A write that fails
// part-way leaves the previous file as it was and no temporary file behind.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace korvex {

struct AtomicFileResult {
  bool created = true;  // false: no file could be made at all (missing folder, a directory, ...)
  int error = 0;        // errno of the first failure; 0 when the file was written whole
  bool ok() const { return error == 0; }
  explicit operator bool() const { return ok(); }
  // The operating system's words for the failure ("No space left on device"); empty when ok.
  std::string Reason() const;
};

class AtomicFile {
 public:
  explicit AtomicFile(const std::string& path);
  // Without Commit the temporary file is removed and the target left as it was.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Buffered; after the first failure further writes are ignored.
  void Write(const void* data, size_t length);
  void Write(std::string_view text) { Write(text.data(), text.size()); }
  // Flushes to the disk and renames over the target; the first failure of the whole write.
  AtomicFileResult Commit();

 private:
  void Flush();
  void WriteOut(const char* data, size_t length);
  void Abandon();

  std::string target_;
  std::string temporary_;  // empty when the target is written in place
  bool regular_ = true;    // a device or pipe is written as it is and not synced
  int fd_ = -1;
  AtomicFileResult result_;
  std::array<char, 64 * 1024> buffer_;
  size_t used_ = 0;
};

AtomicFileResult WriteFileAtomically(const std::string& path, std::string_view bytes);
AtomicFileResult WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace korvex
