// Input dispatch on the offscreen harness: a pointer move over a window of about 2,000 elements
// (hit test, hover, move listeners), and a keystroke through ten nested key contexts against a
// keymap of 47 bindings, matched at the innermost context.

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "ui/input/dispatch.h"
#include "ui/input/pointer.h"
#include "ui/keymap/keymap.h"
#include "ui/test/harness.h"

namespace {

using namespace ui;

struct Hit final : UnitAction<Hit> {
  static constexpr std::string_view kName = "bench::Hit";
};

constexpr int kContexts = 10;
constexpr int kBindings = 47;

AnyElement nested(int depth, const FocusHandle& leaf) {
  Div level = div().id(fmt::format("level-{}", depth)).key_context(fmt::format("Context{}", depth));
  if (depth + 1 == kContexts) {
    return std::move(level).track_focus(leaf).on_action<Hit>([](const Hit&, EventContext&) {}).into_any_element();
  }
  return std::move(level).child(nested(depth + 1, leaf)).into_any_element();
}

void BM_KeystrokeTenContextsDeep(benchmark::State& state) {
  test::Harness h;
  std::vector<KeyBinding> bindings;
  for (int i = 0; i < kBindings; ++i) {
    const std::string keys = fmt::format("cmd-{}", static_cast<char>('a' + i % 26)) + (i >= 26 ? " x" : "");
    bindings.push_back(*KeyBinding::make(keys, Hit{}, fmt::format("Context{}", i % kContexts)));
  }
  add_key_bindings(h.app(), std::move(bindings));
  std::optional<FocusHandle> leaf;
  h.render([&](ViewContext& cx) {
    leaf = cx.use_focus_handle("leaf");
    return nested(0, *leaf);
  });
  focus(h.window(), *leaf);
  h.run_until_idle();
  const KeyDownEvent event{*parse_keystroke("cmd-j"), {}, false};  // bound in Context9, the innermost
  for (auto _ : state) {
    const bool taken = h.app().update([&](App& app) { return dispatch_key_down(h.window(), app, event); });
    benchmark::DoNotOptimize(taken);
  }
}
BENCHMARK(BM_KeystrokeTenContextsDeep)->Unit(benchmark::kMicrosecond);

// 40 panels of 10 rows, each row with a label, a value, an icon-sized box and a button: about
// 2,000 elements, every row with an id, hover tracking and a move listener.
AnyElement big_window(int& moves) {
  Div root = div().id("root").size_full().flex_row().flex_wrap();
  for (int panel = 0; panel < 40; ++panel) {
    Div column = div().id(fmt::format("panel-{}", panel)).w(140).flex_col();
    for (int row = 0; row < 10; ++row) {
      Div line = div().id(fmt::format("row-{}", row)).h(20).flex_row().on_mouse_move(
          [&moves](const MouseMoveEvent&, EventContext&) { ++moves; });
      line.input().tracks_hover = true;
      column = std::move(column).child(std::move(line)
                                           .child(div().id("label").w(40).child("Gain"))
                                           .child(div().id("value").w(40).child("0 dB"))
                                           .child(div().id("icon").size(12))
                                           .child(div().id("button").w(20).cursor(CursorStyle::PointingHand)));
    }
    root = std::move(root).child(std::move(column));
  }
  return std::move(root).into_any_element();
}

void BM_PointerMoveOverTwoThousandElements(benchmark::State& state) {
  test::Harness h;
  int moves = 0;
  h.render([&](ViewContext&) { return big_window(moves); }, {1440, 900});
  state.counters["elements"] = static_cast<double>(h.window().frame()->nodes().size());
  float x = 0;
  for (auto _ : state) {
    // Moves inside one row: hover stays, so no frame is asked for.
    x = x > 30 ? 1 : x + 1;
    h.app().update([&](App& app) { dispatch_mouse_move(h.window(), app, MouseMoveEvent{{700 + x, 410}, {}, std::nullopt}); });
  }
  benchmark::DoNotOptimize(moves);
}
BENCHMARK(BM_PointerMoveOverTwoThousandElements)->Unit(benchmark::kMicrosecond);

}  // namespace
