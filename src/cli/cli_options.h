#pragma once
// The few option forms every command accepts: --help, "--name VALUE" and "--name=VALUE", and
// for the commands that take them, plain words (file names) among the options.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace korvex::cli {

struct ParsedOptions {
  bool help = false;
  std::map<std::string, std::string> values;  // "--port" -> "/dev/ttyUSB0"
  std::vector<std::string> words;             // the plain words, in order
  std::string error;                          // set when the words could not be parsed
};

// `withValue`: the options that take a value; `maxWords`: how many plain words (not beginning
// with '-') may stand among them. Any other word is an error.
ParsedOptions ParseOptions(const std::vector<std::string>& args, const std::vector<std::string>& withValue,
                           size_t maxWords = 0);

}  // namespace korvex::cli
