// The main thread's share of the editor's background results and of its tick. A batch of
// 10,000 empty plain tasks, spawned in one update of the editor and run to their completions;
// the target is at most 20 µs of main-thread time per completion. The tick's hand-back to the
// editor with nothing to do on it; the target is at most 0.005 of the 40 ms period (200 µs).

#include <benchmark/benchmark.h>

#include <ctime>

#include "editor/editor.h"
#include "editor/editor_tasks.h"
#include "editor/tasks/editor_tick.h"
#include "ui/test/harness.h"

namespace sound_app::editor {
namespace {

constexpr int kTasks = 10'000;

double thread_cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_PlainTaskCompletions(benchmark::State& state) {
  ui::test::Harness h;
  auto editor = h.app().new_entity<Editor>();
  double main_thread = 0.0;
  int completed = 0;
  for (auto _ : state) {
    const double start = thread_cpu_seconds();
    editor.update(h.app(), [&](Editor&, EditorContext& cx) {
      for (int i = 0; i < kTasks; ++i) {
        in_background(cx, [] { return 0; }, [&completed](Editor&, EditorContext&, int) { ++completed; });
      }
    });
    h.run_until_idle();
    main_thread += thread_cpu_seconds() - start;
  }
  if (completed != kTasks * static_cast<int>(state.iterations())) state.SkipWithError("a completion did not run");
  state.counters["main_thread_us_per_completion"] =
      benchmark::Counter(main_thread * 1e6 / (static_cast<double>(state.iterations()) * kTasks));
}
BENCHMARK(BM_PlainTaskCompletions)->Unit(benchmark::kMillisecond);

void BM_TickHandBack(benchmark::State& state) {
  ui::test::Harness h;
  auto editor = h.app().new_entity<Editor>();
  auto tick = Editor::run_observer(h.app(), editor.downgrade(), [ticks = EditorTickCounter()](Editor&, EditorContext&) mutable {
    benchmark::DoNotOptimize(ticks.advance());
    return true;
  });
  for (auto _ : state) {
    if (!tick()) state.SkipWithError("the tick stopped");
  }
}
BENCHMARK(BM_TickHandBack)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sound_app::editor
