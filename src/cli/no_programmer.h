#pragma once
// A machine without a programmer, for commands that only set up the window: the line never
// opens and no port is listed.
#include "common/interfaces.h"

namespace korvex::cli {

class NoLine : public SerialLine {
 public:
  bool Open(const std::string&) override { return false; }
  void Close() override {}
  bool IsOpen() const override { return false; }
  void Write(const uint8_t*, size_t) override {}
  void SetEvents(SerialEvents*) override {}
};

class NoPorts : public PortScanner {
 public:
  std::vector<std::string> ScanPorts() override { return {}; }
};

}  // namespace korvex::cli
