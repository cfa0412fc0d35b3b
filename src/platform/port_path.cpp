/*
 * Turns a port name into an absolute path by its text alone, without following links.
 */
#include "platform/port_path.h"

#include <filesystem>

namespace korvex {

namespace fs = std::filesystem;

std::string ResolvePortPath(const std::string& text) {
  if (text.empty()) return text;
  std::error_code error;
  // symlink_status looks at the link itself, so a dangling link here still counts as a file.
  if (text.find('/') == std::string::npos && !fs::exists(fs::symlink_status(text, error)))
    return "/dev/" + text;
  const fs::path absolute = fs::absolute(text, error);
  return error ? text : absolute.lexically_normal().string();
}

}  // namespace korvex
