#include "platform/system_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/gbk_text.h"

namespace korvex {

namespace {

namespace fs = std::filesystem;

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

bool WriteInPlace(const std::string& path, const std::string& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose flushes: a full disk shows here at the latest.
  return std::fclose(file) == 0 && written;
}

// What a file created with fopen would get: read and write for all, less the umask.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool SystemFiles::Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

std::optional<int64_t> SystemFiles::LastModified(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return static_cast<int64_t>(info.st_mtime);
}

std::optional<std::vector<std::string>> SystemFiles::ReadTextLines(const std::string& path) {
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) bytes.append(buffer, n);
  if (std::ferror(file.get())) return std::nullopt;

  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    const size_t next = end == std::string::npos ? bytes.size() : end + 1;
    if (end == std::string::npos) end = bytes.size();
    if (end > start && bytes[end - 1] == '\r') --end;
    lines.push_back(GbkToUtf8(std::string_view(bytes).substr(start, end - start)));
    start = next;
  }
  return lines;
}

bool SystemFiles::WriteTextLines(const std::string& path, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += Utf8ToGbk(line);
    bytes += "\r\n";
  }
  // A regular file is replaced whole or not at all: the lines go to a new file beside it, which
  // takes its name only once every byte is on the disk. Devices and the like are written as
  // they are, and so is a file beside which no new file can be made.
  std::error_code error;
  const fs::path target = fs::is_symlink(path, error) ? fs::canonical(path, error) : fs::path(path);
  const fs::file_status status = fs::status(target, error);
  if (fs::exists(status) && !fs::is_regular_file(status)) return WriteInPlace(path, bytes);
  // A file its owner made read-only is not replaced, though its directory would allow it.
  if (fs::exists(status) && ::access(target.c_str(), W_OK) != 0) return false;

  std::string temporary = target.string() + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  // Only a directory closed to new files leaves writing in place; on a full disk that would
  // cut the previous file short.
  if (fd < 0) return errno == EACCES || errno == EPERM ? WriteInPlace(path, bytes) : false;
  bool written =
      ::fchmod(fd, fs::exists(status) ? static_cast<mode_t>(status.permissions()) : NewFileMode()) == 0;
  for (size_t done = 0; written && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    written = n > 0;
    if (written) done += static_cast<size_t>(n);
  }
  written = ::fsync(fd) == 0 && written;
  written = ::close(fd) == 0 && written;
  if (written && ::rename(temporary.c_str(), target.c_str()) == 0) return true;
  ::unlink(temporary.c_str());
  return false;
}

std::string SystemFiles::CurrentDirectory() {
  std::error_code error;
  const auto directory = std::filesystem::current_path(error);
  return error ? std::string(".") : directory.string();
}

std::string SystemFiles::ToCodePage(const std::string& utf8) { return Utf8ToGbk(utf8); }

}  // namespace korvex
