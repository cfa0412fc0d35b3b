#pragma once
// The pseudo-random generator the download draws its random values from.
#include <random>

#include "common/interfaces.h"

namespace korvex {

class SystemRandom : public Random {
 public:
  void Randomize() override;
  int Next(int range) override;  // 0 .. range-1; 0 for a range below 1

 private:
  std::mt19937 generator_;
};

}  // namespace korvex
