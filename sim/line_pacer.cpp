/*
 * Tracks when one direction of the line falls idle, so bursts queue up instead of overlapping.
 */
#include "sim/line_pacer.h"

#include <algorithm>

namespace korvex {

LinePacer::Clock::time_point LinePacer::BeginAt(Clock::time_point due) {
  free_ = std::max(free_, due);
  return free_;
}

LinePacer::Clock::time_point LinePacer::Add(size_t bytes) {
  free_ += kByteTime * static_cast<long>(bytes);
  return free_;
}

}  // namespace korvex
