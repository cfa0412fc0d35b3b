#include "workbench/log_file.h"

namespace korvex {

namespace {

// "/CAR_" and the first character of the date stay as they are.
constexpr size_t kUnchangedPrefix = 6;

}  // namespace

std::string LogFileName(const std::string& startupDirectory, const std::string& shortDate,
                        const std::string& longTime) {
  std::string name = "/CAR_" + shortDate + "_" + longTime;
  for (size_t i = kUnchangedPrefix; i < name.size(); ++i)
    if (name[i] == '-' || name[i] == '/' || name[i] == ':') name[i] = '_';
  return startupDirectory + name + ".log";
}

}  // namespace korvex
