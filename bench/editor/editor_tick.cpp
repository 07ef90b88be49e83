// One run of the editor's tick through its play links, as the window's timer runs it: a
// 64-track session playing on the own engine, a take of twelve hours' envelope recording onto
// it, 40 ms of stereo for the loudness meter and the journal run's unsaved-work and edit-merge
// steps over 20 tabs. The target is at most 0.025 of the 40 ms period on one core.

#include <benchmark/benchmark.h>

#include <chrono>

#include "base/testing/manual_clock.h"
#include "base/testing/temp_folder.h"
#include "editor/play/editor_play.h"
#include "editor/tests/editor_doubles.h"
#include "engine/play/tests/play_doubles.h"
#include "engine/tests/fake_devices.h"

namespace sound_app::editor {
namespace {

using namespace std::chrono_literals;

void BM_EditorTick(benchmark::State& state) {
  base::testing::TempFolder temp;
  play::testing::ScopedEnvironment no_audio("SOUND_NO_AUDIO", "1");
  play::testing::ScopedEnvironment tmpdir("TMPDIR", temp.path().c_str());
  ui::test::Harness h;
  engine::testing::FakeDeviceLibrary devices;
  base::testing::ManualClock wall;
  auto editor = h.app().new_entity<Editor>();
  editor.update(h.app(), [&](Editor& e, EditorContext& cx) {
    e.play_links =
        std::make_shared<EditorPlay>(e, EditorPlay::Links{h.app(), cx.weak_entity(), &devices, wall, "Orvandel"});
    e.services.playback = &e.play_links->playback;
    for (int tab = 1; tab < 20; ++tab) e.open_tab(testing::file_tab(48000), std::nullopt, cx);
    e.open_tab(testing::session_tab(64), std::nullopt, cx);
    e.record(cx);
  });
  h.run_until_idle();
  const auto tick = [&] {
    h.clock().advance(40ms);
    editor.update(h.app(), [](Editor& e, EditorContext& cx) { e.tick(true, cx); });
  };
  tick();
  const bool ready = editor.update(h.app(), [](Editor& e, EditorContext&) {
    if (!e.play.take || !e.play.player || !e.play.player->status().playing.load()) return false;
    e.play.take->envelope.assign(1'080'000, 0.0f);
    e.play.take->capture_start->first -= 12h;
    return true;
  });
  if (!ready) {
    state.SkipWithError("the session does not play");
    return;
  }
  for (auto _ : state) tick();
  editor.update(h.app(), [](Editor& e, EditorContext& cx) { e.finish_take(cx); });
  h.run_until_idle();
}
BENCHMARK(BM_EditorTick)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sound_app::editor
