#include "sim/line_pacer.h"

#include <algorithm>
#include <thread>

namespace korvex {

void LinePacer::Pass(size_t bytes) {
  free_ = std::max(free_, std::chrono::steady_clock::now()) + kByteTime * static_cast<long>(bytes);
  std::this_thread::sleep_until(free_);
}

}  // namespace korvex
