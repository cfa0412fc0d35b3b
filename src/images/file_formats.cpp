#include "images/file_formats.h"

#include <array>

namespace korvex {

namespace {

struct ExtensionFormat {
  std::string_view extension;
  FileFormat format;
};

constexpr std::array<ExtensionFormat, 5> kMainFlashExtensions = {{
    {"", FileFormat::Binary},
    {".HEX", FileFormat::IntelHex},
    {".BIN", FileFormat::Binary},
    {".S19", FileFormat::SRecord},
    {".MOT", FileFormat::SRecord},
}};

// The three characters after the dot.
constexpr std::array<ExtensionFormat, 5> kDataFlashExtensions = {{
    {"", FileFormat::Binary},
    {"BIN", FileFormat::Binary},
    {"HEX", FileFormat::IntelHex},
    {"S19", FileFormat::SRecord},
    {"MOT", FileFormat::SRecord},
}};

template <size_t N>
FileFormat Lookup(const std::array<ExtensionFormat, N>& table, std::string_view key) {
  for (const ExtensionFormat& entry : table)
    if (entry.extension == key) return entry.format;
  return FileFormat::Unknown;
}

}  // namespace

std::string_view BaseName(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string UpperExtension(std::string_view fileName) {
  const std::string_view name = BaseName(fileName);
  const size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos) return {};
  std::string extension(name.substr(dot));
  for (char& c : extension)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return extension;
}

FileFormat MainFlashFormat(std::string_view fileName) {
  return Lookup(kMainFlashExtensions, UpperExtension(fileName));
}

FileFormat DataFlashFormat(std::string_view fileName) {
  const std::string extension = UpperExtension(fileName);
  return Lookup(kDataFlashExtensions, std::string_view(extension).substr(extension.empty() ? 0 : 1, 3));
}

}  // namespace korvex
