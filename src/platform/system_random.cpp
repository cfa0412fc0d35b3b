/*
 * Draws uniform integers from a Mersenne Twister, which repeats the same default sequence until
 * Randomize seeds it from the clock.
 */
#include "platform/system_random.h"

#include <chrono>

namespace korvex {

void SystemRandom::Randomize() {
  generator_.seed(
      static_cast<std::mt19937::result_type>(std::chrono::system_clock::now().time_since_epoch().count()));
}

int SystemRandom::Next(int range) {
  // The distribution needs an upper bound no lower than 0.
  if (range < 1) return 0;
  return std::uniform_int_distribution<int>(0, range - 1)(generator_);
}

}  // namespace korvex
