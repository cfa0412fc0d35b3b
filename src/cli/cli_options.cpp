#include "cli/cli_options.h"

#include <algorithm>

namespace korvex::cli {

ParsedOptions ParseOptions(const std::vector<std::string>& args, const std::vector<std::string>& withValue,
                           size_t maxWords) {
  ParsedOptions parsed;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (word == "--help" || word == "-h") {
      parsed.help = true;
      continue;
    }
    if (maxWords > 0 && !word.empty() && word[0] != '-') {
      if (parsed.words.size() == maxWords) {
        parsed.error = "unexpected word '" + word + "'";
        return parsed;
      }
      parsed.words.push_back(word);
      continue;
    }
    const size_t eq = word.find('=');
    const std::string name = word.substr(0, eq);
    if (std::find(withValue.begin(), withValue.end(), name) == withValue.end()) {
      parsed.error = "unknown option '" + word + "'";
      return parsed;
    }
    if (eq != std::string::npos) {
      parsed.values[name] = word.substr(eq + 1);
    } else if (i + 1 < args.size()) {
      parsed.values[name] = args[++i];
    } else {
      parsed.error = "option '" + name + "' needs a value";
      return parsed;
    }
  }
  return parsed;
}

}  // namespace korvex::cli
