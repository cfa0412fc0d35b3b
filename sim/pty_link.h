#pragma once
// The stable path under which tests and operators find the simulated port.
#include <string>

namespace korvex {

// Makes path a symbolic link to target. An existing symbolic link is replaced; anything else
// at path is left alone and reported. Empty, else the error.
std::string CreatePtyLink(const std::string& target, const std::string& path);

// Removes path if it still is our link to target.
void RemovePtyLink(const std::string& target, const std::string& path);

}  // namespace korvex
