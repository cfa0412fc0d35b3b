/*
 * Lists a folder's links with the devices they name; a folder that can't be opened gives an empty
 * list.
 */
#include "platform/serial_by_path.h"

#include <algorithm>
#include <filesystem>

namespace korvex {

namespace fs = std::filesystem;

std::vector<ByPathPort> SerialByPath(const std::string& dir) {
  std::vector<ByPathPort> ports;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
    std::error_code linkError;
    const fs::path target = fs::read_symlink(entry.path(), linkError);
    if (linkError) continue;  // udev puts only links here
    // "../../ttyUSB2" in /dev/serial/by-path becomes /dev/ttyUSB2. An absolute target replaces
    // `dir` altogether.
    ports.push_back({entry.path().filename().string(), (fs::path(dir) / target).lexically_normal().string()});
  }
  std::ranges::sort(ports, {}, &ByPathPort::name);
  return ports;
}

}  // namespace korvex
