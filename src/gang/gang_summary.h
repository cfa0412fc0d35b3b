#pragma once
// The end of a gang run: one row per programmer, the panel's yield and time, and which
// programmers failed and why.
#include <cstdint>
#include <string>
#include <vector>

namespace korvex {

struct SlotResult {
  std::string slot;  // the slot's name
  std::string port;
  std::string device;  // the name the programmer answered with; empty when none did
  std::string chip;
  bool succeeded = false;
  bool started = false;  // the operation reached the programmer
  std::string why;       // a failure, for the operator
  int64_t durationMs = 0;
  std::string serialNumber;  // sent as the start number; empty with serial numbers off
};

struct PanelYield {
  size_t succeeded = 0;
  size_t total = 0;
};

PanelYield Yield(const std::vector<SlotResult>& results);

// The table, the yield line with the panel's wall time, the next free serial number (when
// given) and one line per failed programmer.
std::vector<std::string> SummaryLines(const std::vector<SlotResult>& results, int64_t wallMs,
                                      const std::string& nextSerialNumber);

}  // namespace korvex
