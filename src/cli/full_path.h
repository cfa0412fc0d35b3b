#pragma once
// A file named on the command line as the window's dialogs give it: absolute and normal.
#include <filesystem>
#include <string>

namespace korvex::cli {

inline std::string FullPath(const std::string& path) {
  if (path.empty()) return path;
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(path, error);
  return error ? path : full.lexically_normal().string();
}

}  // namespace korvex::cli
