#pragma once
// The few option forms every command accepts: --help, "--name VALUE" and "--name=VALUE".
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace korvex::cli {

struct ParsedOptions {
  bool help = false;
  std::map<std::string, std::string> values;  // "--port" -> "/dev/ttyUSB0"
  std::string error;                          // set when the words could not be parsed
};

// `withValue`: the options that take a value; any other word is an error.
ParsedOptions ParseOptions(const std::vector<std::string>& args, const std::vector<std::string>& withValue);

}  // namespace korvex::cli
