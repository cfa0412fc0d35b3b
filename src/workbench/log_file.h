#pragma once
// The log file written when the window closes.
#include <string>

namespace korvex {

// More lines than this, and the information log is written to the log file.
inline constexpr size_t kLogFileMinLines = 7;
inline constexpr const char* kLogFileError = "Write Log File error!";

// startupDirectory + "/CAR_" + date + "_" + time + ".log", where every '-', '/' and ':' from
// the seventh character of "/CAR_..." on becomes '_' (the directory itself is left alone).
std::string LogFileName(const std::string& startupDirectory, const std::string& shortDate,
                        const std::string& longTime);

}  // namespace korvex
