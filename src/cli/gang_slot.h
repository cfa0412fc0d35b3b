#pragma once
// A slot of a gang: where one programmer of the panel sits.
#include <string>

namespace korvex::cli {

struct GangSlot {
  std::string name;
  std::string port;
};

}  // namespace korvex::cli
