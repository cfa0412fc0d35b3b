/*
 * Serves file requests with the system's calls and converts text between UTF-8 in memory and GBK
 * on disk. Reading takes the whole file, splits it into lines and decodes each; writing encodes
 * all lines first and hands them over as one block. Failures come back as empty optionals, false
 * or a result value.
 */
#include "platform/system_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "common/atomic_file.h"
#include "platform/data_folder.h"
#include "platform/gbk_text.h"

namespace korvex {

namespace {

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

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
  // A read error also ends the loop above, so it is told from the end of the file here; a partial
  // text is never returned. An empty file gives an empty list instead.
  if (std::ferror(file.get())) return std::nullopt;

  std::vector<std::string> lines;
  size_t start = 0;
  // Splitting the undecoded bytes works because no byte of a two-byte GBK character equals LF or
  // CR. For "a\r\nb" the first pass has end 2 and next 3, and drops the CR to give "a"; the second
  // finds no LF and takes "b" up to the end.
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

AtomicFileResult SystemFiles::WriteTextLines(const std::string& path, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += Utf8ToGbk(line);
    // The last line gets its end too, so reading the file back gives the same number of lines.
    bytes += "\r\n";
  }
  return WriteFileAtomically(path, bytes);
}

std::string SystemFiles::CurrentDirectory() {
  std::error_code error;
  const auto directory = std::filesystem::current_path(error);
  return error ? std::string(".") : directory.string();
}

// Tries a real file. mkstemp replaces the X's in `probe` itself, so the name unlinked is the one
// that was made.
bool SystemFiles::CanCreateIn(const std::string& folder) {
  std::string probe = folder + "/.korvex-probe-XXXXXX";
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

std::optional<std::string> SystemFiles::UserDataFolder() { return DataFolder(); }

std::string SystemFiles::ToCodePage(const std::string& utf8) { return Utf8ToGbk(utf8); }

bool SystemFiles::FitsCodePage(const std::string& utf8) { return FitsGbk(utf8); }

}  // namespace korvex
