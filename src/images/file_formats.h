#pragma once
// Which reader a file name gets. The extension is the file name's part from its last dot on,
// in upper case; a name without a dot has none. Main flash loads compare the whole extension,
// data flash and E2 loads only the three characters after the dot (".HEXA" counts as HEX).
#include <string>
#include <string_view>

namespace korvex {

enum class FileFormat : uint8_t { Unknown, Binary, IntelHex, SRecord };

// ".HEX", "" for "name" or "dir.x/name".
std::string UpperExtension(std::string_view fileName);
FileFormat MainFlashFormat(std::string_view fileName);
FileFormat DataFlashFormat(std::string_view fileName);
// The file name without its directory.
std::string_view BaseName(std::string_view path);

}  // namespace korvex
