// The main flash grid over a 2 MiB image (131,072 rows): how long the window takes to show a
// newly filled image, and to draw one scroll step. Goal: both well inside one 60 Hz frame
// (16 ms), so that showing and scrolling feel immediate. Runs on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <random>
#include <vector>

#include "gui/application.h"
#include "gui/hex_grid.h"
#include "images/hex_view.h"

namespace {

constexpr size_t kImageBytes = 2 * 1024 * 1024;

struct Grid {
  std::vector<uint8_t> image = std::vector<uint8_t>(kImageBytes);
  korvex::HexView view;
  korvex::gui::HexGrid grid{view, nullptr};

  Grid() {
    std::mt19937 random(7);
    for (uint8_t& byte : image) byte = static_cast<uint8_t>(random());
    grid.resize(752, 440);  // the page the grid fills in the window
    grid.show();
  }
  void Fill() { view.Fill(image, 0, 0, static_cast<uint32_t>(image.size() / 16)); }
  // Paints what is on screen now, as the next frame would.
  void Draw() { grid.viewport()->grab(); }
};

void BM_ShowFilledImage(benchmark::State& state) {
  Grid g;
  for (auto _ : state) {
    g.Fill();
    g.grid.Sync();
    g.Draw();
  }
}
BENCHMARK(BM_ShowFilledImage)->Unit(benchmark::kMillisecond);

void BM_ScrollStep(benchmark::State& state) {
  Grid g;
  g.Fill();
  g.grid.Sync();
  QScrollBar* bar = g.grid.verticalScrollBar();
  std::mt19937 random(11);
  std::uniform_int_distribution<int> position(0, bar->maximum());
  for (auto _ : state) {
    bar->setValue(position(random));
    g.Draw();
  }
}
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  korvex::gui::SetUpApplication(app);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
