// One frame of a synthetic 1440 × 900 window of about 2,000 elements: nested flex rows and
// columns, 600 texts, 150 shadows, 100 icons, 20 canvases and 300 keyed states. Built, laid
// out, prepainted and painted into a QImage on the main thread. The warm frame reports its
// build-and-layout and paint times apart; the cold frame (first in the process) starts with
// the system's font list read, as the application reads it while it starts, and with empty
// font, text, icon and shadow caches.

#include <benchmark/benchmark.h>


#include "ui/app.h"
#include "ui/assets.h"
#include "ui/element.h"
#include "ui/painter.h"
#include "ui/test/frame_timing.h"
#include "ui/test/offscreen.h"
#include "ui/view_context.h"
#include "ui/window.h"

namespace bench {

// Outside the anonymous namespace, so that its type name, which prefixes its keyed state, is
// `bench::Row`.
struct Row {
  int index;
  ui::Div render(ui::ViewContext& cx) const {
    using namespace ui;
    const int clicks = cx.use_keyed_state<int>(ElementId("row-state", index), [] { return 0; }).read(cx.app());
    auto row = div().id(ElementId("row", index)).flex_row().items_center().gap(8).px(8).h(24).rounded(4)
                   .bg(hsla(0.6f, 0.1f, index % 2 ? 0.97f : 0.94f, 1));
    if (index % 2 == 0) row = std::move(row).shadow({{hsla(0, 0, 0, 0.1f), {0, 1}, 3, 0}});
    if (index % 3 == 0) row = std::move(row).child(svg("icons/square.svg").size(14).flex_shrink_0());
    return std::move(row)
        .child(div().flex_1().min_w(0).overflow_hidden().whitespace_nowrap().text_ellipsis()
                   .child(fmt::format("Track {} with a longer name than fits", index)))
        .child(div().flex_shrink_0().font_family("Menlo").child(fmt::format("{}.{} dB", -index % 24, clicks)));
  }
};

}  // namespace bench

namespace {

using namespace ui;

constexpr Size kWindow{1440, 900};
constexpr int kPanels = 30;
constexpr int kRowsPerPanel = 10;

// The offscreen Qt application, and the same square for every icon (set once: a new loader
// forgets the icons read).
void set_up() {
  static const bool done = [] {
    test::ensure_offscreen_qt();
    set_asset_loader([](std::string_view) -> std::optional<std::string> {
      return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><path d="M2 2h12v12H2z" fill="#000"/></svg>)");
    });
    return true;
  }();
  (void)done;
}

AnyElement panel(int p) {
  auto rows = div().flex_col().gap(4);
  for (int r = 0; r < kRowsPerPanel; ++r) {
    rows = std::move(rows).child(div().child(component(bench::Row{p * kRowsPerPanel + r})));
  }
  auto body = div().id(ElementId("panel", p)).w(260).flex_col().gap(6).p(10).rounded(8).bg(white())
                  .border(1).border_color(hsla(0, 0, 0.85f, 1))
                  .child(div().font_weight(600).text_size(13).child(fmt::format("Panel {}", p)))
                  .child(std::move(rows));
  if (p < 20) {
    body = std::move(body).child(
        canvas([](Bounds, ViewContext&) {},
               [](Bounds b, Painter& painter, ViewContext&) {
                 std::vector<Point> line;
                 for (int i = 0; i <= 32; ++i) {
                   line.push_back({b.origin.x + b.size.width * i / 32,
                                   b.origin.y + b.size.height * (0.5f + 0.4f * static_cast<float>((i * 7) % 5 - 2) / 2)});
                 }
                 painter.stroke_polyline(line, 1.5f, hsla(0.6f, 0.7f, 0.5f, 1));
               })
            .h(24)
            .w_full());
  }
  return std::move(body).into_any_element();
}

AnyElement scene(ViewContext&) {
  auto grid = div().flex_row().flex_wrap().gap(12).p(12).flex_1().min_h(0).overflow_hidden();
  for (int p = 0; p < kPanels; ++p) grid = std::move(grid).child(panel(p));
  return div().size_full().flex_col().bg(hsla(0.6f, 0.05f, 0.98f, 1)).text_size(12).text_color(hsla(0, 0, 0.1f, 1))
      .child(div().h(48).flex_row().items_center().px(16).border_b(1).border_color(hsla(0, 0, 0.85f, 1))
                 .child(div().text_size(15).font_weight(650).child("Synthetic window")))
      .child(std::move(grid))
      .into_any_element();
}

struct Bench {
  App app{std::make_unique<test::OffscreenPlatform>(test::PaintOn::Request), std::make_shared<SteadyClock>()};
  Window* window;
  test::OffscreenWindow* offscreen;

  Bench() {
    WindowOptions options;
    options.size = kWindow;
    window = app.find_window(app.open_window(options, scene)->id);
    offscreen = static_cast<test::OffscreenWindow*>(window->platform_window());
  }
  // Returns (build and layout, paint) seconds.
  std::pair<double, double> frame() {
    const test::FrameTimes t = test::timed_frame(*window, *offscreen);
    return {t.layout_seconds, t.paint_seconds};
  }
};

void report(benchmark::State& state, double layout, double paint) {
  state.counters["layout_ms"] = benchmark::Counter(layout * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["paint_ms"] = benchmark::Counter(paint * 1e3, benchmark::Counter::kAvgIterations);
}

void BM_UiColdFirstFrame(benchmark::State& state) {
  set_up();
  double layout = 0, paint = 0;
  for (auto _ : state) {
    Bench bench;
    auto [l, p] = bench.frame();
    layout += l;
    paint += p;
  }
  report(state, layout, paint);
}
BENCHMARK(BM_UiColdFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_UiWarmFrame(benchmark::State& state) {
  set_up();
  Bench bench;
  bench.frame();
  bench.frame();
  state.counters["elements"] = static_cast<double>(bench.window->frame()->nodes().size());
  state.counters["keyed_states"] = static_cast<double>(bench.window->keyed_state_count());
  double layout = 0, paint = 0;
  for (auto _ : state) {
    auto [l, p] = bench.frame();
    layout += l;
    paint += p;
  }
  report(state, layout, paint);
}
BENCHMARK(BM_UiWarmFrame)->Unit(benchmark::kMillisecond);

}  // namespace
