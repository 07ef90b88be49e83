// One warm frame of a 1440 × 900 window drawn with the widget library: 100 buttons (30 with
// shortcut chips), 100 labels that fit their width, 20 icon buttons, a tooltip card and a
// notice. Built, laid out, prepainted and painted into a QImage on the main thread. Apart: the
// measuring of 100 labels, `render_toast` with no notice, and building a palette (what the
// first `theme_colors` of a mode costs).

#include <benchmark/benchmark.h>

#include <chrono>

#include <fmt/format.h>

#include "ui/assets.h"
#include "ui/test/offscreen.h"
#include "ui/text.h"
#include "ui/view_context.h"
#include "ui/window.h"
#include "widgets/appearance.h"
#include "widgets/button.h"
#include "widgets/fit_label.h"
#include "widgets/icon_button.h"
#include "widgets/icons.h"
#include "widgets/theme_presets.h"
#include "widgets/toast.h"
#include "widgets/tooltip.h"

namespace {

using namespace ui;
using Clock = std::chrono::steady_clock;
using components::button::Button;
using components::button::ButtonVariant;

constexpr Size kWindow{1440, 900};

void set_up() {
  static const bool done = [] {
    test::ensure_offscreen_qt();
    set_asset_loader(icon_set_loader());
    return true;
  }();
  (void)done;
}

AnyElement scene(ViewContext& cx) {
  const UiPalette& palette = theme_colors(cx);
  Div buttons = div().flex_row().flex_wrap().gap(6);
  for (int i = 0; i < 100; ++i) {
    Button button = Button(ElementId("button", i), fmt::format("Apply {}", i))
                        .with_variant(static_cast<ButtonVariant>(i % 4))
                        .with_on_click([](ViewContext&) {});
    if (i % 10 < 3) button.shortcut = "cmd-shift-e";
    buttons = std::move(buttons).child(std::move(button));
  }
  Div labels = div().flex_row().flex_wrap().gap(4);
  for (int i = 0; i < 100; ++i) {
    fit::FitLabel label(ElementId("label", i), fmt::format("Track {} with a name longer than its room", i),
                        div().w(i % 2 ? 90 : 400).text_size(12));
    labels = std::move(labels).child(std::move(label));
  }
  Div tools = div().flex_row().gap(2);
  for (int i = 0; i < 20; ++i) {
    tools = std::move(tools).child(widgets::IconButton(ElementId("tool", i), "scissors").with_selected(i % 5 == 0));
  }
  return div()
      .size_full()
      .relative_position()
      .flex_col()
      .gap(12)
      .p(12)
      .bg(palette.window_background)
      .text_color(palette.text)
      .child(std::move(tools))
      .child(std::move(buttons))
      .child(std::move(labels))
      .child(components::tooltip::Tip::build({"Normalize", "Sets the loudest peak.", "cmd-shift-n", "Gain"}, cx))
      .child(render_toast(cx))
      .into_any_element();
}

struct Bench {
  App app{std::make_unique<test::OffscreenPlatform>(test::PaintOn::Request), std::make_shared<SteadyClock>()};
  Window* window;
  test::OffscreenWindow* offscreen;

  explicit Bench(RootView view = scene) {
    show_toast({"The export has finished.", ToastAction{"Open", [](ViewContext&) {}}, true}, app);
    WindowOptions options;
    options.size = kWindow;
    window = app.find_window(app.open_window(options, std::move(view))->id);
    offscreen = static_cast<test::OffscreenWindow*>(window->platform_window());
  }
  void build_and_lay_out() {
    window->refresh();
    window->draw();
  }
};

template <typename F>
double seconds(F&& fn) {
  const auto start = Clock::now();
  fn();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_WidgetsWarmFrame(benchmark::State& state) {
  set_up();
  Bench bench;
  // The labels settle on their second frame; the first paint fills the shadow and text caches.
  for (int i = 0; i < 3; ++i) {
    bench.build_and_lay_out();
    bench.offscreen->paint();
  }
  state.counters["elements"] = static_cast<double>(bench.window->frame()->nodes().size());
  double layout = 0, paint = 0;
  for (auto _ : state) {
    layout += seconds([&] { bench.build_and_lay_out(); });
    paint += seconds([&] { bench.offscreen->paint(); });
  }
  state.counters["layout_ms"] = benchmark::Counter(layout * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["paint_ms"] = benchmark::Counter(paint * 1e3, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WidgetsWarmFrame)->Unit(benchmark::kMillisecond);

// What the measuring canvases of 100 labels do in the frame that first shows their texts: shape
// each text and compare it with the room (later frames reuse the shaped width).
void BM_FitLabelMeasuring(benchmark::State& state) {
  set_up();
  std::vector<std::string> texts;
  for (int i = 0; i < 100; ++i) texts.push_back(fmt::format("Track {} with a name longer than its room", i));
  TextStyle style;
  style.size = 12;
  int cut = 0;
  for (auto _ : state) {
    for (const std::string& text : texts) cut += fit::measure_fit(measure_line(text, style), 90, std::nullopt).cut;
  }
  benchmark::DoNotOptimize(cut);
}
BENCHMARK(BM_FitLabelMeasuring)->Unit(benchmark::kMicrosecond);

void BM_RenderToastWithoutNotice(benchmark::State& state) {
  set_up();
  Bench bench([](ViewContext&) { return div().into_any_element(); });
  dismiss_toast(bench.app);
  ViewContext cx(*bench.window, bench.app);
  for (auto _ : state) benchmark::DoNotOptimize(render_toast(cx));
}
BENCHMARK(BM_RenderToastWithoutNotice)->Unit(benchmark::kNanosecond);

void BM_BuildPalette(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(palette_from_presets(DARK_PRIMARY_COLORS, true));
    benchmark::DoNotOptimize(palette_from_presets(LIGHT_PRIMARY_COLORS, false));
  }
}
BENCHMARK(BM_BuildPalette)->Unit(benchmark::kMicrosecond);

}  // namespace
