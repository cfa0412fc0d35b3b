#pragma once
// The command line of korvex715car-sim.
#include <string>

#include "sim/firmware.h"

namespace korvex {

struct SimArguments {
  FirmwareOptions firmware;  // its trace sink is opened by the program from tracePath
  std::string link;
  std::string tracePath;
  std::string statePath;  // the chip kept between runs
  bool lineRate = false;
  // A USB-serial bridge between programmer and host, its settings read from these files
  // before every reply (the host may write them meanwhile); both empty: no bridge.
  std::string latencyTimerPath;
  std::string eventCharPath;
  bool help = false;
  bool version = false;
};

extern const char kSimUsage[];

// Empty on success, else what is wrong, for the operator.
std::string ParseSimArguments(int argc, const char* const* argv, SimArguments& out);

}  // namespace korvex
