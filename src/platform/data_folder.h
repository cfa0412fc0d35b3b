#pragma once
// The user's data folder of this program: $XDG_DATA_HOME/korvex715car, or
// ~/.local/share/korvex715car when XDG_DATA_HOME is unset or not absolute.
#include <optional>
#include <string>

namespace korvex {

// The folder's path, without creating it.
std::string DataFolderPath();
// The folder, created (with its parents) when missing; nothing when it cannot be made.
std::optional<std::string> DataFolder();

}  // namespace korvex
