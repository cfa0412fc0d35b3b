// Loading a 2 MiB main flash image as the window does (clear, read, checksum report, hex view)
// from Intel HEX and from S-records, and the two CRCs over a chip range.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fakes/fakes.h"
#include "images/crc_tab.h"
#include "images/object_loading.h"
#include "objfile/objfile.h"

namespace korvex {
namespace {

constexpr uint32_t kImageBytes = 2 * 1024 * 1024;

std::vector<uint8_t> Pattern() {
  std::vector<uint8_t> bytes(kImageBytes);
  uint32_t x = 1;
  for (auto& b : bytes) b = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 16);
  return bytes;
}

// The two object files of one 2 MiB image, written once into a scratch directory that goes
// when the program ends.
struct ObjectFiles {
  ObjectFiles() {
    const std::vector<uint8_t> image = Pattern();
    SavBinaryToHexFileRT(hex, image, 0, kImageBytes - 1);
    SaveBinaryToMotFileRT(s19, image, 0, kImageBytes - 1);
  }
  ~ObjectFiles() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  ObjectFiles(const ObjectFiles&) = delete;
  ObjectFiles& operator=(const ObjectFiles&) = delete;

  static std::filesystem::path ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvex-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
  }

  const std::filesystem::path dir = ScratchDirectory();
  const std::string hex = (dir / "image.hex").string();
  const std::string s19 = (dir / "image.s19").string();
};

const std::string& File(const char* extension) {
  static const ObjectFiles files;
  return std::string(extension) == "hex" ? files.hex : files.s19;
}

// A V850 chip of 2048 KB: the whole image is the chip range.
void LoadMainFile(benchmark::State& state, const char* extension) {
  ImageUnit unit;
  TargetParams params;
  params.flashSize = 2048;
  params.chipTypeCode = 0xC2;
  WorkbenchState workbench;
  ImageListener shown;
  InfoLog log;
  fakes::FakeDialogs dialogs;
  fakes::FakeFiles files;
  fakes::FakeClock clock;
  ImageContext ctx{unit, params, workbench, shown, log, dialogs, files, clock, {}, {}};
  const std::string& file = File(extension);
  for (auto _ : state) {
    workbench.fileLoaded = 1;
    LoadMainFileV850(ctx, file);
    log.Clear();
    if (unit.lastLoadFailed) state.SkipWithError("the file did not load");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(std::filesystem::file_size(file)));
}

void BM_LoadMainFileIntelHex(benchmark::State& state) { LoadMainFile(state, "hex"); }
void BM_LoadMainFileSRecords(benchmark::State& state) { LoadMainFile(state, "s19"); }
BENCHMARK(BM_LoadMainFileIntelHex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMainFileSRecords)->Unit(benchmark::kMillisecond);

// The reader alone.
void BM_ReadIntelHex(benchmark::State& state) {
  std::vector<uint8_t> image(4 * 1024 * 1024, 0xFF);
  for (auto _ : state) {
    int32_t start = 0, end = 0;
    benchmark::DoNotOptimize(DoOpenFile_HEX_Routine(File("hex"), image, start, end));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(std::filesystem::file_size(File("hex"))));
}
BENCHMARK(BM_ReadIntelHex)->Unit(benchmark::kMillisecond);

void BM_CalcCRC32(benchmark::State& state) {
  const std::vector<uint8_t> image = Pattern();
  for (auto _ : state) benchmark::DoNotOptimize(CalcCRC32(image, 0, kImageBytes - 1));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kImageBytes);
}
BENCHMARK(BM_CalcCRC32)->Unit(benchmark::kMillisecond);

// An M16C/R32C chip range is at most 1 MiB.
void BM_CalcCRC16(benchmark::State& state) {
  const std::vector<uint8_t> image = Pattern();
  for (auto _ : state) benchmark::DoNotOptimize(CalcCRC16(image, 0, 1024 * 1024 - 1));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 1024 * 1024);
}
BENCHMARK(BM_CalcCRC16)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvex

BENCHMARK_MAIN();
