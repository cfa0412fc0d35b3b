/*
 * Publishes a target under a chosen path as a symbolic link and takes the link away again.
 */
#include "sim/pty_link.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace korvex {

std::string CreatePtyLink(const std::string& target, const std::string& path) {
  struct stat info {};
  // lstat looks at the link itself, so one left dangling by an earlier run is found and replaced.
  if (lstat(path.c_str(), &info) == 0) {
    if (!S_ISLNK(info.st_mode)) return "refusing to replace " + path + ": not a symbolic link";
    // Build the new link beside it and rename it over the old one, so path never dangles.
    const std::string fresh = path + ".new" + std::to_string(getpid());
    if (symlink(target.c_str(), fresh.c_str()) != 0) return fresh + ": " + std::strerror(errno);
    if (rename(fresh.c_str(), path.c_str()) != 0) {
      const std::string error = path + ": " + std::strerror(errno);
      unlink(fresh.c_str());
      return error;
    }
    return {};
  }
  if (symlink(target.c_str(), path.c_str()) != 0) return path + ": " + std::strerror(errno);
  return {};
}

void RemovePtyLink(const std::string& target, const std::string& path) {
  // readlink cuts off silently, so the buffer is larger than the target: a longer link then
  // compares unequal instead of matching by its start.
  std::vector<char> buffer(target.size() + 2);
  const ssize_t n = readlink(path.c_str(), buffer.data(), buffer.size());
  // A link that by now points elsewhere is left alone.
  if (n >= 0 && std::string(buffer.data(), static_cast<size_t>(n)) == target) unlink(path.c_str());
}

}  // namespace korvex
