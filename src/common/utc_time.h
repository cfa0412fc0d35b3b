#pragma once
// The time now as the records and the command line's events stamp it.
#include <string>

namespace korvex {

// UTC, ISO 8601 with milliseconds: "2026-12-31T09:31:02.123Z".
std::string UtcNow();

}  // namespace korvex
