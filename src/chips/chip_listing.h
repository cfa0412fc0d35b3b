#pragma once
// The catalogue as a listing: each chip with what confirming it with the default data flash
// address stores, one line of text per chip.
#include <span>
#include <string>

#include "chips/catalogue.h"
#include "common/target_params.h"

namespace korvex {

struct ChipFacts {
  ChipLocation at;
  TargetParams params;  // as stored on OK with "Use Default Address"
};

// Derived on a fresh selection record, so the facts do not depend on the chips listed before.
ChipFacts FactsOf(ChipLocation at);

// "17 V850E2/Fx4  6 uPD70F3554x  family 7 type 0xC0 flash 1536 KB block 4096 x 384
//  data flash 64 KB 0x02000000..0x0200FFFF E2 0", without a line end.
std::string ChipLine(const ChipFacts& facts);

}  // namespace korvex
