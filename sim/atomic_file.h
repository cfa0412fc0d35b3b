#pragma once
// Files the simulator leaves behind for others to read: written whole or not at all.
#include <cstdint>
#include <span>
#include <string>

namespace korvex::sim {

// Writes bytes to a temporary file beside `path`, then renames it over `path`, so a reader
// never sees half a file. Empty on success, else what went wrong.
std::string WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace korvex::sim
