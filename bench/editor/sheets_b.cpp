// The equaliser's effect sheet with all 17 rows and its curve over an empty 1440 × 900 window,
// caches warm: the frame built, laid out and painted into a QImage, within a quarter of a 60 Hz
// frame (4.2 ms). The curve alone at 460 px, within 0.05 of a frame (0.83 ms). 5,000 paths
// added to a batch that lists 5,000, within 20 ms. `of_a_60Hz_frame` is the share of one frame,
// `of_20ms` the share of the batch's limit.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "dsp/rack/rack_conversions.h"
#include "dsp/rack/rack_params.h"
#include "editor/sheets/batch_sheet.h"
#include "editor/sheets/effect_sheet.h"
#include "editor/sheets/eq_response.h"
#include "editor/sheets/sheet_host.h"
#include "editor/tests/sheet_frame_bench.h"
#include "ui/window.h"

namespace {

using namespace ui;
using Clock = std::chrono::steady_clock;
namespace sheets = sound_app::editor::sheets;
using sound_app::dsp::RackEffectId;

constexpr double kFrameSeconds = 1.0 / 60;

sheets::EffectSheet equaliser() {
  sheets::EffectSheet sheet;
  sheet.kind = RackEffectId::Equalizer;
  sheet.values = sound_app::dsp::effect_param_specs(RackEffectId::Equalizer);
  sheet.values[0] = 1;
  sheet.values[3] = 12;
  sheet.values[8] = -6;
  sheet.show_all = true;
  return sheet;
}

void BM_EqualiserSheetWarmFrame(benchmark::State& state) {
  sound_app::editor::testing::time_sheet_frames(state, [](Window& window, App& app) {
    sheets::show_sheet(window, app.new_entity<sheets::EffectSheet>(equaliser()), sheets::SheetKind::Effect);
  });
}
BENCHMARK(BM_EqualiserSheetWarmFrame)->Unit(benchmark::kMillisecond);

// Counts instead of drawing, so that only the curve's own work is timed.
class NullPainter final : public Painter {
 public:
  void fill_rect(Bounds, Corners<float>, Hsla) override {}
  void outline_rect(Bounds, Corners<float>, float, Hsla) override {}
  void draw_image(const Image&, Bounds, Corners<float>, bool) override {}
  void stroke_polyline(std::span<const Point> points, float, Hsla) override { drawn += points.size(); }
  void fill_polygon(std::span<const Point>, Hsla) override {}
  void push_mask(Bounds) override {}
  void pop_mask() override {}
  std::size_t drawn = 0;
};

void BM_EqResponseCurve(benchmark::State& state) {
  const sheets::EffectSheet sheet = equaliser();
  const sheets::EqCanvas canvas{.background = {}, .curve = {}, .settings = sound_app::dsp::effect_from_rack_values(sheet.kind, sheet.values)};
  NullPainter painter;
  std::chrono::duration<double> spent{0};
  for (auto _ : state) {
    const auto start = Clock::now();
    sheets::draw_eq_response(canvas, {{0, 0}, {460, sheets::kEqCanvasHeight}}, painter);
    spent += Clock::now() - start;
  }
  benchmark::DoNotOptimize(painter.drawn);
  state.counters["of_a_60Hz_frame"] = spent.count() / static_cast<double>(state.iterations()) / kFrameSeconds;
}
BENCHMARK(BM_EqResponseCurve)->Unit(benchmark::kMicrosecond);

void BM_BatchAddFiles(benchmark::State& state) {
  std::vector<std::filesystem::path> listed;
  std::vector<std::filesystem::path> added;
  for (int i = 0; i < 5000; ++i) {
    listed.push_back("/recordings/2024/episode " + std::to_string(i) + ".wav");
    added.push_back("/recordings/2025/episode " + std::to_string(i) + ".flac");
  }
  std::chrono::duration<double> spent{0};
  for (auto _ : state) {
    sheets::BatchSheet sheet;
    sheet.add_files(listed);
    const auto start = Clock::now();
    sheet.add_files(added);
    spent += Clock::now() - start;
    benchmark::DoNotOptimize(sheet.files.size());
  }
  state.counters["of_20ms"] = spent.count() / static_cast<double>(state.iterations()) / 0.020;
}
BENCHMARK(BM_BatchAddFiles)->Unit(benchmark::kMillisecond);

}  // namespace
