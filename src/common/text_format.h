#pragma once
// printf into a std::string: the one formatter for log lines, hex cells and reports.
#include <string>

namespace korvex {

__attribute__((format(printf, 1, 2))) std::string Format(const char* format, ...);

}  // namespace korvex
