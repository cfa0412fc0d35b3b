// Arbitrary bytes as a chip state file: either a chip whose areas match its key, or nothing.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "sim/chip_state_file.h"

using namespace korvex::sim;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<ChipMemory> chip = ParseChipState(std::span(data, size));
  if (!chip) return 0;
  const ChipKey& key = chip->Key();
  if (chip->Bytes(Area::MainFlash).size() != size_t{key.flashKiB} * 1024 ||
      chip->Bytes(Area::DataFlash).size() != size_t{key.dataFlashKiB} * 1024)
    std::abort();
  return 0;
}
