#include "sim/chip_protection.h"

namespace korvex::sim {
namespace {

struct Protection {
  bool v850e2;
  uint8_t mask;
  Guarded what;
};

constexpr Protection kProtections[] = {
    {false, 0x08, Guarded::Read},        // read prohibited
    {false, 0x04, Guarded::Program},     // re-programming prohibited
    {false, 0x02, Guarded::BlockErase},  // block erase prohibited
    {false, 0x01, Guarded::ChipErase},   // no longer erasable or writable
    {false, 0x01, Guarded::BlockErase}, {false, 0x01, Guarded::Program},
    {true, 0x20, Guarded::Read},        {true, 0x40, Guarded::Program},
};

}  // namespace

bool Prohibits(const ChipMemory& chip, Guarded what) {
  for (const Protection& p : kProtections)
    if (p.v850e2 == chip.IsV850E2() && p.what == what && (chip.security & p.mask) == 0) return true;
  return false;
}

}  // namespace korvex::sim
