// The controls of the widget library at work: reading the slowest typed entries of 64 bytes, and
// one frame of a 1440 × 900 window holding 5 overflow rows of 20 items, 2 panel-tab rows of 6
// tabs, a strip of 30 document tabs, 10 sliders and 5 segmented controls, built, laid out and
// painted on the main thread (the warm frame, as the frame bench reports it). The text shaping
// of the panel tabs, which measure their labels on every frame, is reported apart.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ui/app.h"
#include "ui/assets.h"
#include "ui/element.h"
#include "ui/test/frame_timing.h"
#include "ui/test/offscreen.h"
#include "ui/view_context.h"
#include "ui/window.h"
#include "widgets/appearance.h"
#include "widgets/icons.h"
#include "widgets/overflow_row.h"
#include "widgets/panel_tabs.h"
#include "widgets/segmented.h"
#include "widgets/slider.h"
#include "widgets/slider_value.h"
#include "widgets/tab_strip.h"
#include "widgets/text_role.h"

namespace {

using namespace ui;
using namespace ui::components;

// Entries of 64 bytes that make the evaluator work hardest: the deepest nesting it takes, the
// longest runs of operators, percentages and signs, a relative entry and a spaced unit.
const std::vector<std::string>& worst_entries() {
  static const std::vector<std::string> entries = [] {
    std::vector<std::string> list{
        std::string(15, '(') + "1.25%*2" + std::string(15, ')') + "+3×4-5/6*7x8+9-1%+2",
        "1+2-3*4/5x6×7+8-9*1/2+3-4*5/6+7-8*9/1+2-3*4/5x6×7+8-9*1/2+3-4",
        std::string(15, '-') + "5%+--------------2%*--------------3%+1",
        "*(1.5+2.5)*(3.5-0.5)/(2.5%)*(1.25+1)/(3-1.5)*(4+4)/(2x3)+(1%)",
        " -6,5 + 12,25 * 3 - 4,75 / 2 + 1 000 - 0,5 * 8 + 7 × 3 - 2 dB"};
    for (std::string& e : list) {
      if (e.size() > 64) e.resize(64);
    }
    return list;
  }();
  return entries;
}

void BM_ParseWorstEntry(benchmark::State& state) {
  const std::string& entry = worst_entries()[static_cast<std::size_t>(state.range(0))];
  for (auto _ : state) benchmark::DoNotOptimize(slider::parse_value_text(entry, "dB", 80));
  state.SetLabel(entry);
}
BENCHMARK(BM_ParseWorstEntry)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

overflow::OverflowRow tool_row(int r) {
  overflow::OverflowRow row(ElementId("tools", r));
  row.gap = 4;
  row.align_start = r % 2 == 1;
  for (int i = 0; i < 20; ++i) {
    row.items.push_back({div().id(ElementId("tool", i)).size(28).flex().items_center().justify_center()
                             .child(svg("icons/scissors.svg").size(16)).into_any_element(),
                         menu::MenuEntry(fmt::format("tool-{}", i), fmt::format("Tool {}", i), menu::menu_handler([](ViewContext&) {}))});
  }
  return row;
}

tabs::PanelTabs panel_tabs(int r) {
  tabs::PanelTabs row(ElementId("panel-tabs", r));
  row.tabs = {"Fixes", "Effects", "Markers", "Analysis", "Mixer", "Loudness"};
  row.selected = 1;
  row.on_change = [](std::size_t, ViewContext&) {};
  return row;
}

AnyElement scene(ViewContext&) {
  tabs::TabStrip strip("doc-tabs");
  for (int i = 0; i < 30; ++i) strip.tabs.push_back({std::to_string(i), fmt::format("Recording {}", i), i % 4 == 0});
  strip.on_change = [](std::size_t, ViewContext&) {};
  Div column = div().size_full().flex_col().gap(8).p(12).child(std::move(strip));
  for (int r = 0; r < 5; ++r) column = std::move(column).child(div().h(32).flex_row().w(r % 2 ? 500 : 1400).child(tool_row(r)));
  Div sides = div().flex_row().gap(12);
  for (int r = 0; r < 2; ++r) sides = std::move(sides).child(div().w(r ? 260 : 600).child(panel_tabs(r)));
  column = std::move(column).child(std::move(sides));
  Div sliders = div().flex_row().flex_wrap().gap(12);
  for (int i = 0; i < 10; ++i) {
    slider::Slider s(ElementId("slider", i), "Gain");
    s.value = i * 2.5 - 12;
    s.min = -24;
    s.max = 24;
    s.step = 0.5;
    s.decimals = 1;
    s.unit = "dB";
    s.track = static_cast<slider::SliderTrack>(i % 3);
    s.on_change = [](double, ViewContext&) {};
    sliders = std::move(sliders).child(div().w(260).child(std::move(s)));
  }
  column = std::move(column).child(std::move(sliders));
  for (int i = 0; i < 5; ++i) {
    segmented::SegmentedControl c(ElementId("mode", i));
    c.segments = {{"Wave", {}, {}}, {"Spectrum", {}, IconId("activity")}, {"Mix", {}, {}}};
    c.selected = static_cast<std::size_t>(i % 3);
    c.compact = i % 2 == 1;
    c.on_change = [](std::size_t, ViewContext&) {};
    column = std::move(column).child(std::move(c));
  }
  return std::move(column).into_any_element();
}

struct Bench {
  App app{std::make_unique<test::OffscreenPlatform>(test::PaintOn::Request), std::make_shared<SteadyClock>()};
  Window* window;
  test::OffscreenWindow* offscreen;

  Bench() {
    test::ensure_offscreen_qt();
    set_asset_loader(icon_set_loader());
    app.update([](App& a) { set_theme_mode(false, a); });
    WindowOptions options;
    options.size = {1440, 900};
    window = app.find_window(app.open_window(options, scene)->id);
    offscreen = static_cast<test::OffscreenWindow*>(window->platform_window());
    for (int i = 0; i < 4; ++i) frame();  // measured and folded
  }
  std::pair<double, double> frame() {
    const test::FrameTimes t = test::timed_frame(*window, *offscreen);
    return {t.layout_seconds, t.paint_seconds};
  }
};

void BM_ControlsWarmFrame(benchmark::State& state) {
  Bench bench;
  state.counters["elements"] = static_cast<double>(bench.window->frame()->nodes().size());
  double layout = 0, paint = 0;
  for (auto _ : state) {
    auto [l, p] = bench.frame();
    layout += l;
    paint += p;
  }
  state.counters["layout_ms"] = benchmark::Counter(layout * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["paint_ms"] = benchmark::Counter(paint * 1e3, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ControlsWarmFrame)->Unit(benchmark::kMillisecond);

// What one panel-tab row measures on every frame: its six labels and "More" (shaped once, then
// kept).
void BM_PanelTabShaping(benchmark::State& state) {
  Bench bench;
  const std::vector<std::string> labels{"Fixes", "Effects", "Markers", "Analysis", "Mixer", "Loudness", "More"};
  for (auto _ : state) {
    float total = 0;
    for (const std::string& label : labels) total += measure_text_width(label, *bench.window, 13, 500, 10);
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_PanelTabShaping)->Unit(benchmark::kMicrosecond);

}  // namespace
