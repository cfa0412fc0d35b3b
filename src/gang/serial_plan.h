#pragma once
// Serial numbers across a gang: the programmer writes the running number itself from the start
// number it is sent, so the programmer at position i of the panel is sent S + i × increment and
// no two chips of the panel share a number. The next panel starts at S + N × increment.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "common/controls.h"

namespace korvex {

struct SerialPlan {
  bool on = false;
  bool eightBytes = false;  // the 8-byte length: the start number has 64 bits
  uint64_t start = 0;
  uint8_t increment = 0;  // as the gathering keeps it: its low 8 bits
};

// The plan the serial number tab shows; empty when a text is not a number.
std::optional<SerialPlan> ReadSerialPlan(const Controls& controls);

// Empty, or why the plan cannot give each of `count` chips a number of its own.
std::string CheckSerialPlan(const SerialPlan& plan, size_t count);

uint64_t SerialNumberAt(const SerialPlan& plan, size_t position);

// A number as the start serial number edit shows it: 0x and 8 (16 for 8 bytes) upper-case digits.
std::string SerialNumberText(const SerialPlan& plan, uint64_t number);

}  // namespace korvex
