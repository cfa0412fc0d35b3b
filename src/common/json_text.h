#pragma once
// The one writer of JSON string literals, for every JSON the programs print or export.
#include <string>
#include <string_view>

namespace korvex {

// A JSON string literal: quoted, with control characters, quotes and backslashes escaped.
// Bytes that are not valid UTF-8 become U+FFFD, so that every line parses.
std::string JsonString(std::string_view text);

}  // namespace korvex
