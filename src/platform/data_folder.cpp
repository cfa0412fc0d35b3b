#include "platform/data_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace korvex {

std::string DataFolderPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/korvex715car";
  const char* home = std::getenv("HOME");
  return std::string(home && home[0] ? home : ".") + "/.local/share/korvex715car";
}

std::optional<std::string> DataFolder() {
  const std::string path = DataFolderPath();
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (error || !std::filesystem::is_directory(path, error)) return std::nullopt;
  return path;
}

}  // namespace korvex
