// Input dispatch on the offscreen harness: a keystroke through ten nested key contexts against a
// keymap of 47 bindings, matched at the innermost context.

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "ui/input/dispatch.h"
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
  h.render([&](Window& w, App& a) {
    leaf = use_focus_handle("leaf", w, a);
    return nested(0, *leaf);
  });
  focus(h.window(), *leaf);
  h.run_until_idle();
  const KeyDownEvent event{.keystroke = *parse_keystroke("cmd-j")};  // bound in Context9, the innermost
  for (auto _ : state) {
    const bool taken = h.app().update([&](App& app) { return dispatch_key_down(h.window(), app, event); });
    benchmark::DoNotOptimize(taken);
  }
}
BENCHMARK(BM_KeystrokeTenContextsDeep)->Unit(benchmark::kMicrosecond);

}  // namespace
