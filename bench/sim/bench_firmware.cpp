// The simulated programmer's own time per frame on the largest chip (2048 KB), beside the
// time the frame and its reply take on the line (11 us a byte at 1,000,000 baud 8N2). Its
// share must stay far below the 2% a paced end-to-end run may spend above the line's minimum.
#include <benchmark/benchmark.h>

#include <chrono>

#include "codec/codec.h"
#include "device_link/frame_layout.h"
#include "sim/firmware.h"
#include "sim_frames.h"

namespace korvex {
namespace {

using namespace korvex::simtest;

constexpr double kByteTimeUs = 11.0;
constexpr uint16_t kLargestChipKiB = 2048;

Bytes ForLargestChip(Bytes frame) {
  frame[kParameterBlockAt] = static_cast<uint8_t>(kLargestChipKiB);
  frame[kParameterBlockAt + 1] = static_cast<uint8_t>(kLargestChipKiB >> 8);
  Seal(frame);
  return frame;
}

// Line bytes of one exchange: the request and the firmware's reply.
size_t ExchangeBytes(const Bytes& line) {
  Firmware firmware;
  firmware.Feed(line.data(), line.size());
  return line.size() + firmware.TakeOutput().size();
}

// The least a paced program-and-verify run of the largest chip can take: every programming
// exchange and the verify exchange on the line, plus the 150 ms pause before the verify.
double RunMinimumUs() {
  const size_t frames = kLargestChipKiB / 4;
  const Bytes programming = Encode(ForLargestChip(BuildFrame(0x95, 0, FrameShape::Programming, true)));
  const Bytes verify = Encode(ForLargestChip(BuildFrame(0x93, 0x33, FrameShape::Command, true)));
  return static_cast<double>(frames * ExchangeBytes(programming) + ExchangeBytes(verify)) * kByteTimeUs +
         150000.0;
}

// Feeds `line` once per iteration and reports the firmware's time beside the line time of
// the request and its reply.
void MeasureAgainstLine(benchmark::State& state, Firmware& firmware, const Bytes& line) {
  size_t replyBytes = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    firmware.Feed(line.data(), line.size());
    replyBytes = firmware.TakeOutput().size();
  }
  const double simUs =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
      static_cast<double>(state.iterations());
  const double lineUs = static_cast<double>(line.size() + replyBytes) * kByteTimeUs;
  state.counters["sim_us"] = simUs;
  state.counters["line_us"] = lineUs;
  state.counters["share_pct"] = 100.0 * simUs / lineUs;
  state.counters["run_share_pct"] = 100.0 * simUs / RunMinimumUs();  // of a whole paced run
}

void BM_ProgrammingFrame(benchmark::State& state) {
  Firmware firmware;
  const Bytes line = Encode(ForLargestChip(BuildFrame(0x95, 2044, FrameShape::Programming, true)));
  MeasureAgainstLine(state, firmware, line);
}
BENCHMARK(BM_ProgrammingFrame);

// The verify sums and CRCs the whole 2048 KB chip while the host waits for its one reply:
// once per run, so its run share is what counts. Goal: all 512 programming frames and the
// verify together below 0.5% of the run's minimum.
void BM_VerifyLargestChip(benchmark::State& state) {
  Firmware firmware;
  const Bytes line = Encode(ForLargestChip(BuildFrame(0x93, 0x33, FrameShape::Command, true)));
  MeasureAgainstLine(state, firmware, line);
}
BENCHMARK(BM_VerifyLargestChip)->Unit(benchmark::kMillisecond);

void BM_ReadFrame(benchmark::State& state) {
  Firmware firmware;
  const Bytes line = Encode(ForLargestChip(BuildFrame(0x9B, 1024, FrameShape::Command, true)));
  MeasureAgainstLine(state, firmware, line);
}
BENCHMARK(BM_ReadFrame);

}  // namespace
}  // namespace korvex

BENCHMARK_MAIN();
