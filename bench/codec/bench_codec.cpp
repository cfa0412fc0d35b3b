// Host time to encode and to receive one 4,202-byte programming frame, beside the time the
// frame takes on the line (11 us per encoded byte at 1,000,000 baud 8N2). Goal: the host's
// share stays below 0.1% of the line time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "codec/codec.h"
#include "codec/frame_receiver.h"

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

// The host's receiving side, fed chunks of state.range(0) bytes until the frame is whole, then
// the frame taken out. The receiver looks at each byte once, so the cost per frame should not
// depend on the chunking: vs_whole is the time beside that of the whole frame in one chunk
// (goal: at most 2 for one-byte chunks).
double ReceiveUs(FrameReceiver& receiver, const std::vector<uint8_t>& rx, size_t chunk, uint8_t* frame) {
  const auto start = std::chrono::steady_clock::now();
  size_t at = 0;
  while (receiver.Append(rx.data() + at, std::min(chunk, rx.size() - at)) == FrameReceiver::Outcome::NeedMore)
    at += chunk;
  uint16_t length = 0;
  benchmark::DoNotOptimize(receiver.TakeFrame(frame, &length));
  benchmark::ClobberMemory();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void BM_ReceiveProgrammingFrame(benchmark::State& state) {
  const std::vector<uint8_t> raw = RawFrame();
  std::vector<uint8_t> rx(kCodecBufferSize), frame(kCodecBufferSize);
  rx.resize(KorvexEnCodeTxBuffer(raw.data(), rx.data(), kProgrammingFrame));
  const auto chunk = static_cast<size_t>(state.range(0));
  FrameReceiver receiver;
  double wholeUs = 0;
  constexpr int kWholeRuns = 2000;
  for (int i = 0; i < kWholeRuns; ++i) wholeUs += ReceiveUs(receiver, rx, rx.size(), frame.data());
  wholeUs /= kWholeRuns;
  MeasureAgainstLine(state, rx.size(), [&] { ReceiveUs(receiver, rx, chunk, frame.data()); });
  state.counters["whole_us"] = wholeUs;
  state.counters["vs_whole"] = state.counters["host_us"] / wholeUs;
}
BENCHMARK(BM_ReceiveProgrammingFrame)->Arg(kProgrammingFrame * 2)->Arg(512)->Arg(64)->Arg(1);

}  // namespace
}  // namespace korvex

BENCHMARK_MAIN();
