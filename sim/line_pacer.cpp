#include "sim/line_pacer.h"

#include <algorithm>
#include <thread>

namespace korvex {

LinePacer::Clock::time_point LinePacer::Begin() {
  free_ = std::max(free_, Clock::now());
  return free_;
}

LinePacer::Clock::time_point LinePacer::Add(size_t bytes) {
  free_ += kByteTime * static_cast<long>(bytes);
  return free_;
}

void LinePacer::Pass(size_t bytes) { std::this_thread::sleep_until(Add(bytes)); }

}  // namespace korvex
