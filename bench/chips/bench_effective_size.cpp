// The effective data size scan runs on the window's thread after every main flash load, read-back
// and chip change. Goal: a fully erased 2 MiB chip (the worst case: every byte is looked at)
// in well under one 10 ms timer tick.
#include <benchmark/benchmark.h>

#include <vector>

#include "chips/effective_data_size.h"

namespace {

void BM_EffectiveKiBErased(benchmark::State& state) {
  const auto flashKiB = static_cast<uint16_t>(state.range(0));
  std::vector<uint8_t> image(4 * 1024 * 1024, 0xFF);
  korvex::TargetParams t;
  t.flashSize = flashKiB;
  t.flashStartAddress = 0;
  t.flashEndAddress = uint32_t{flashKiB} * 1024 - 1;
  for (auto _ : state) benchmark::DoNotOptimize(korvex::EffectiveKiB(t, image));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * flashKiB * 1024);
}
BENCHMARK(BM_EffectiveKiBErased)->Arg(256)->Arg(2048)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
