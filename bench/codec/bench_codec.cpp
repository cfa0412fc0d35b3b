// Host time to encode and to receive one 4,202-byte programming frame, beside the time the
// frame takes on the line (11 us per encoded byte at 1,000,000 baud 8N2). Goal: the host's
// share stays below 0.1% of the line time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

#include "codec/codec.h"

namespace korvex {
namespace {

constexpr uint16_t kProgrammingFrame = 4202;
constexpr double kByteTimeUs = 11.0;

std::vector<uint8_t> RawFrame() {
  std::mt19937 rng(4202);
  std::vector<uint8_t> raw(kProgrammingFrame);
  for (auto& b : raw) b = static_cast<uint8_t>(rng());
  return raw;
}

// Runs body once per iteration and reports its time beside the line time of encodedLength bytes.
template <typename Body>
void MeasureAgainstLine(benchmark::State& state, size_t encodedLength, Body body) {
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) body();
  const double hostUs =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
      static_cast<double>(state.iterations());
  const double lineUs = static_cast<double>(encodedLength) * kByteTimeUs;
  state.counters["encoded_bytes"] = static_cast<double>(encodedLength);
  state.counters["host_us"] = hostUs;
  state.counters["line_us"] = lineUs;
  state.counters["share_pct"] = 100.0 * hostUs / lineUs;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kProgrammingFrame);
}

void BM_EncodeProgrammingFrame(benchmark::State& state) {
  const std::vector<uint8_t> raw = RawFrame();
  std::vector<uint8_t> tx(kCodecBufferSize);
  const uint16_t encoded = KorvexEnCodeTxBuffer(raw.data(), tx.data(), kProgrammingFrame);
  MeasureAgainstLine(state, encoded, [&] {
    benchmark::DoNotOptimize(KorvexEnCodeTxBuffer(raw.data(), tx.data(), kProgrammingFrame));
    benchmark::ClobberMemory();
  });
}
BENCHMARK(BM_EncodeProgrammingFrame);

// As the receiving side runs: the whole-frame check after every chunk of state.range(0) bytes
// over everything collected so far, then one decode.
void BM_ReceiveProgrammingFrame(benchmark::State& state) {
  const std::vector<uint8_t> raw = RawFrame();
  std::vector<uint8_t> rx(kCodecBufferSize), frame(kCodecBufferSize);
  const uint16_t encoded = KorvexEnCodeTxBuffer(raw.data(), rx.data(), kProgrammingFrame);
  const auto chunk = static_cast<uint16_t>(state.range(0));
  MeasureAgainstLine(state, encoded, [&] {
    uint16_t count = 0;
    do {
      count = static_cast<uint16_t>(std::min<int>(count + chunk, encoded));
    } while (!CheckOnePacketIsReceivedRT(rx.data(), count));
    uint16_t length = 0;
    benchmark::DoNotOptimize(GetAndDecodePacketFromBuffer(rx.data(), frame.data(), &length, count));
    benchmark::ClobberMemory();
  });
}
BENCHMARK(BM_ReceiveProgrammingFrame)->Arg(kProgrammingFrame * 2)->Arg(512)->Arg(64)->Arg(1);

}  // namespace
}  // namespace korvex

BENCHMARK_MAIN();
