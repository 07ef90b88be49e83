// The brand logo's costs, with the built-in logo: the 1024 px canvas it draws once per run (with
// the memory it keeps), a new pixel size made from the warm canvas inside a render (its share of
// one 60 Hz frame, which it must stay within), and a size already made.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

#include "ui/svg.h"
#include "widgets/logo/logo_cache.h"
#include "widgets/logo/logo_canvas.h"
#include "widgets/logo/logo_source.h"

namespace {

using namespace ui::logo;

constexpr double kFrameSeconds = 1.0 / 60;

void BM_Canvas(benchmark::State& state) {
  const std::string_view svg = builtin_logo();
  const auto size = ui::svg_size(svg);
  if (!size) {
    state.SkipWithError(size.error().message.c_str());
    return;
  }
  const float scale = kCanvasSize / std::max(size->width, size->height);
  const ui::Point centred{(kCanvasSize - size->width * scale) / 2, (kCanvasSize - size->height * scale) / 2};
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto drawn = ui::rasterize_svg(svg, kCanvasSize, kCanvasSize, scale, centred);
    auto canvas = make_canvas(drawn.value());
    bytes = canvas.value().pixels.rgba.size() * sizeof(float);
    benchmark::DoNotOptimize(canvas);
  }
  state.counters["canvas_MiB"] = static_cast<double>(bytes) / (1024 * 1024);
}
BENCHMARK(BM_Canvas)->Unit(benchmark::kMillisecond);

void BM_NewSizeFromTheWarmCanvas(benchmark::State& state) {
  const auto pixels = static_cast<std::uint32_t>(state.range(0));
  LogoCache warm{std::string(builtin_logo())};
  if (!warm.bitmap(1)) {
    state.SkipWithError("the built-in logo did not draw");
    return;
  }
  std::chrono::duration<double> spent{0};
  for (auto _ : state) {
    state.PauseTiming();
    LogoCache cache = warm;
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(cache.bitmap(pixels));
    spent += std::chrono::steady_clock::now() - start;
  }
  state.counters["of_a_60Hz_frame"] = spent.count() / static_cast<double>(state.iterations()) / kFrameSeconds;
}
BENCHMARK(BM_NewSizeFromTheWarmCanvas)->Arg(40)->Arg(56)->Arg(64)->Arg(80)->Arg(112)->Arg(128)->Unit(benchmark::kMillisecond);

void BM_CachedSize(benchmark::State& state) {
  LogoCache cache{std::string(builtin_logo())};
  if (!cache.bitmap(64)) {
    state.SkipWithError("the built-in logo did not draw");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(cache.bitmap(64));
}
BENCHMARK(BM_CachedSize)->Unit(benchmark::kNanosecond);

}  // namespace
