#pragma once
// How far a running operation is, and its bar as a line of text.
#include <string>

namespace korvex::cli {

struct OperationProgress {
  int percent = 0;
  bool transfer = false;  // counts bytes: the fields below are set
  unsigned bytesDone = 0, bytesTotal = 0;
  double kibPerSecond = 0;
};

// "[####......] 42%  ... bytes  ... KiB/s"
std::string ProgressText(const OperationProgress& progress);

}  // namespace korvex::cli
