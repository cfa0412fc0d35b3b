#pragma once
// The serial ports named after where they are plugged in (udev's /dev/serial/by-path): the name
// stays with the socket of the fixture whatever order the adapters enumerate in.
#include <string>
#include <vector>

namespace korvex {

inline constexpr const char* kSerialByPathDir = "/dev/serial/by-path";

struct ByPathPort {
  std::string name;  // the entry's name, e.g. pci-0000:00:14.0-usb-0:1.3:1.0-port0
  std::string port;  // the device it names, e.g. /dev/ttyUSB2
};

// The entries of `dir`, sorted by name, each with the path its link names (made absolute against
// `dir`, so a tree for tests resolves inside itself). Empty when there is no such directory.
std::vector<ByPathPort> SerialByPath(const std::string& dir = kSerialByPathDir);

}  // namespace korvex
