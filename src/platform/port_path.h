#pragma once
// A port as a shell user names it: "links/tty" is the same port as "./links/tty" (both become
// the absolute path), and a bare name such as "ttyUSB0" that is no file here means
// "/dev/ttyUSB0". Used for --port and for every entry of KORVEX_PORTS, so that the two compare.
#include <string>

namespace korvex {

std::string ResolvePortPath(const std::string& text);

}  // namespace korvex
