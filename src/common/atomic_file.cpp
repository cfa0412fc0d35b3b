#include "common/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace korvex {

namespace {

// What a file created with fopen would get: read and write for all, less the umask.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename is on the disk only once the folder that holds the name is.
void SyncFolder(const std::string& path) {
  const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string AtomicFileResult::Reason() const { return ok() ? std::string() : std::strerror(error); }

AtomicFile::AtomicFile(const std::string& path) : target_(path) {
  // A link is followed, so the link stays and the file it names is replaced.
  if (char resolved[PATH_MAX]; ::realpath(path.c_str(), resolved) != nullptr) target_ = resolved;
  struct stat info {};
  const bool exists = ::stat(target_.c_str(), &info) == 0;
  if (exists && S_ISDIR(info.st_mode)) {
    result_ = {false, EISDIR};
    return;
  }
  // Devices and pipes (/dev/stdout, a FIFO) are written as they are.
  if (exists && !S_ISREG(info.st_mode)) {
    regular_ = false;
    fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) result_ = {false, errno};
    return;
  }
  // A file its owner made read-only is not replaced, though its folder would allow it.
  if (exists && ::access(target_.c_str(), W_OK) != 0) {
    result_ = {false, errno};
    return;
  }
  temporary_ = target_ + ".XXXXXX";
  fd_ = ::mkstemp(temporary_.data());
  if (fd_ < 0) {
    const int why = errno;
    temporary_.clear();
    // A folder closed to new files, holding a file that may be written: only then in place.
    if (exists && (why == EACCES || why == EPERM))
      fd_ = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd_ < 0) result_ = {false, why};
    return;
  }
  if (::fchmod(fd_, exists ? info.st_mode & 07777 : NewFileMode()) != 0) result_.error = errno;
}

AtomicFile::~AtomicFile() { Abandon(); }

void AtomicFile::Abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

void AtomicFile::WriteOut(const char* data, size_t length) {
  while (result_.ok() && length > 0) {
    const ssize_t n = ::write(fd_, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      result_.error = n < 0 ? errno : EIO;
      return;
    }
    data += n;
    length -= static_cast<size_t>(n);
  }
}

void AtomicFile::Flush() {
  WriteOut(buffer_.data(), used_);
  used_ = 0;
}

void AtomicFile::Write(const void* data, size_t length) {
  if (!result_.ok()) return;
  const char* bytes = static_cast<const char*>(data);
  if (length >= buffer_.size()) {  // a whole image: straight to the file
    Flush();
    WriteOut(bytes, length);
    return;
  }
  while (length > 0) {
    if (used_ == buffer_.size()) Flush();
    const size_t n = std::min(length, buffer_.size() - used_);
    std::memcpy(buffer_.data() + used_, bytes, n);
    used_ += n;
    bytes += n;
    length -= n;
  }
}

AtomicFileResult AtomicFile::Commit() {
  if (fd_ < 0) return result_;
  Flush();
  // The bytes must be on the disk before the rename makes them the file.
  if (result_.ok() && regular_ && ::fsync(fd_) != 0) result_.error = errno;
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && result_.ok()) result_.error = errno;
  if (result_.ok() && !temporary_.empty()) {
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
      result_.error = errno;
    } else {
      temporary_.clear();
      SyncFolder(target_);
    }
  }
  Abandon();
  return result_;
}

AtomicFileResult WriteFileAtomically(const std::string& path, std::string_view bytes) {
  AtomicFile file(path);
  file.Write(bytes);
  return file.Commit();
}

AtomicFileResult WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
  return WriteFileAtomically(path,
                             std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace korvex
