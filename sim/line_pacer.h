#pragma once
// Keeps bytes to the time a 1,000,000 baud line with 8 data bits and 2 stop bits takes.
#include <chrono>
#include <cstddef>

namespace korvex {

// Start bit, 8 data bits, 2 stop bits at 1 us each.
inline constexpr std::chrono::microseconds kByteTime{11};

// One direction of the line, which carries one byte at a time. Bytes go out in bursts (a
// request as it is read, a reply as it is sent); every byte of a burst is scheduled from the
// burst's start, so a sleep that wakes late delays what waits on it but never the schedule.
class LinePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts a burst: when the line is free, or now when it has been idle since.
  Clock::time_point Begin() { return BeginAt(Clock::now()); }
  // Starts a burst that is due at `due`: then, or when the line is free if that is later.
  Clock::time_point BeginAt(Clock::time_point due);
  // Puts bytes more bytes of the burst on the line; the moment the last of them is off it.
  Clock::time_point Add(size_t bytes);

 private:
  Clock::time_point free_{};  // when the line is idle again
};

}  // namespace korvex
