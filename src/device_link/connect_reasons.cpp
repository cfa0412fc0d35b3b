#include "device_link/connect_reasons.h"

#include <algorithm>

#include "common/text_format.h"

namespace korvex {

std::string NoPortReason(const std::vector<std::string>& leftOut) {
  std::string why = "no programmer port found (no FTDI USB serial port that opens, none in KORVEX_PORTS)";
  for (const std::string& port : leftOut) why += "; left out " + port;
  return why;
}

std::string OpenFailedReason(const std::string& port, const std::string& why) {
  return "cannot open " + port + (why.empty() ? std::string() : ": " + why);
}

std::string NoAnswerReason(const std::string& port) {
  return "no programmer answered on " + port + " within 2 s";
}

std::string OtherDeviceReason(const std::string& port, const uint8_t* name, size_t length) {
  const size_t end = std::find(name, name + length, 0) - name;
  std::string shown;
  for (size_t i = 0; i < end; ++i)
    shown += name[i] >= 0x20 && name[i] < 0x7F && name[i] != '\\' ? std::string(1, static_cast<char>(name[i]))
                                                                  : Format("\\x%02X", name[i]);
  return port + " answered as another device: \"" + shown + "\"";
}

std::string LostWhileProbingReason(const std::string& port) {
  return port + " was lost while waiting for the programmer";
}

}  // namespace korvex
