#pragma once
// Keeps bytes to the time a 1,000,000 baud line with 8 data bits and 2 stop bits takes.
#include <chrono>
#include <cstddef>

namespace korvex {

// Start bit, 8 data bits, 2 stop bits at 1 us each.
inline constexpr std::chrono::microseconds kByteTime{11};

class LinePacer {
 public:
  // Waits until bytes more bytes have passed the line, which carries one byte at a time.
  void Pass(size_t bytes);

 private:
  std::chrono::steady_clock::time_point free_{};  // when the line is idle again
};

}  // namespace korvex
