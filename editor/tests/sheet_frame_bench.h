/*
 * Builds an app on an offscreen platform, lets the caller's `open` put its sheet into the window,
 * and sums the time of the draws by hand, so that setup stays out of the figure.
 */
#pragma once

// For the sheet benchmarks: one warm frame of a sheet over an empty 1440 × 900 offscreen window,
// built, laid out and painted, reported as the counter `of_a_60Hz_frame` with the frame's
// element count.

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>

#include "ui/assets.h"
#include "ui/test/offscreen.h"
#include "ui/window.h"
#include "widgets/appearance.h"
#include "widgets/icons.h"

namespace sound_app::editor::testing {

inline void time_sheet_frames(benchmark::State& state, const std::function<void(ui::Window&, ui::App&)>& open) {
  using Clock = std::chrono::steady_clock;
  // A static's initializer runs once per process, however many benchmarks call this.
  static const bool ready = [] {
    ui::test::ensure_offscreen_qt();
    ui::set_asset_loader(ui::icon_set_loader());
    return true;
  }();
  (void)ready;
  ui::App app{std::make_unique<ui::test::OffscreenPlatform>(ui::test::PaintOn::Request),
              std::make_shared<ui::SteadyClock>()};
  ui::WindowOptions options;
  options.size = {1440, 900};
  auto empty = [](ui::ViewContext& cx) {
    return ui::div().size_full().bg(ui::theme_colors(cx).window_background).into_any_element();
  };
  ui::Window* window = app.find_window(app.open_window(options, empty)->id);
  // The cast holds because the app above was built on the offscreen platform.
  auto* offscreen = static_cast<ui::test::OffscreenWindow*>(window->platform_window());
  app.update([&](ui::App& a) { open(*window, a); });
  // Untimed frames take the first-draw work out of the measurement.
  for (int i = 0; i < 3; ++i) offscreen->draw_and_paint();
  std::chrono::duration<double> spent{0};
  for (auto _ : state) {
    const auto start = Clock::now();
    offscreen->draw_and_paint();
    spent += Clock::now() - start;
  }
  state.counters["elements"] = static_cast<double>(window->frame()->nodes().size());
  // Seconds per frame times 60 is the share of a 1/60 s frame: 4 ms gives 0.24, and 1.0 fills it.
  state.counters["of_a_60Hz_frame"] = spent.count() / static_cast<double>(state.iterations()) * 60.0;
}

}  // namespace sound_app::editor::testing
