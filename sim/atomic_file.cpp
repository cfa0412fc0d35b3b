#include "sim/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace korvex::sim {

std::string WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
  const std::string temp = path + ".tmp." + std::to_string(getpid());
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return "cannot create " + temp + ": " + std::strerror(errno);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  const int writeErrno = errno;
  // The data must be on disk before the rename makes it the file.
  const bool synced = done == bytes.size() && fsync(fd) == 0;
  close(fd);
  if (!synced || std::rename(temp.c_str(), path.c_str()) != 0) {
    const std::string why = std::strerror(done == bytes.size() ? errno : writeErrno);
    unlink(temp.c_str());
    return "cannot write " + path + ": " + why;
  }
  return {};
}

}  // namespace korvex::sim
