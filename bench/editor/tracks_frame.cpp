// One frame of a session's tracks area in the editor window at 1440 × 900 (rendered, laid out
// and painted, the side panels hidden): 64 tracks of 50 clips each with eight rows in view and
// a lane open, its tiles warm or made anew; and 512 tracks of about 390 clips each. The budget
// of a warm frame is 8.3 ms, half a frame at 60 Hz; the large session may take twice that.
// Apart: a live volume change of a track while its session plays, which must not rebuild the
// mix (counted).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editor/tests/session_window.h"
#include "engine/play/tests/play_doubles.h"

namespace sound_app::editor {
namespace {

using testing::kRate;
using testing::OpenSession;

void run_frames(benchmark::State& state, std::size_t tracks, std::size_t clips, bool cold) {
  ui::test::ensure_offscreen_qt();
  OpenSession window(tracks, clips);
  for (int i = 0; i < 3; ++i) window.frame();
  state.counters["elements"] = static_cast<double>(window.h.window().frame()->nodes().size());
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      window.forget_tiles();
      state.ResumeTiming();
    }
    window.frame();
  }
}

void BM_TracksAreaWarmFrame(benchmark::State& state) { run_frames(state, 64, 3200, false); }
void BM_TracksAreaColdFrame(benchmark::State& state) { run_frames(state, 64, 3200, true); }
void BM_TracksAreaLargeSessionFrame(benchmark::State& state) { run_frames(state, 512, 200000, false); }

void BM_LiveTrackVolume(benchmark::State& state) {
  ui::test::ensure_offscreen_qt();
  OpenSession window(8, 80);
  std::unique_ptr<play::testing::CommandTap> tap;
  window.doubles.playback.is_playing = true;
  window.editor.update(window.h.app(), [&](Editor& e, EditorContext&) {
    auto tapped = play::testing::tapped_player(kRate, e.play_links->clock);
    tap = std::move(tapped.tap);
    e.play.player.emplace(std::move(tapped.player));
    const document::DocumentTab& tab = *e.active();
    e.play.player->source = play::PlaySource{{}, tab.document_revision, tab.id, kRate, false};
    e.prepared_playback = PreparedPlayback{tab.id, tab.document_revision, false};
  });
  float volume = 0.0f;
  for (auto _ : state) {
    volume = volume <= -30.0f ? 0.0f : volume - 0.5f;
    window.editor.update(window.h.app(), [&](Editor& e, EditorContext& cx) { e.set_track_volume_live(7, volume, cx); });
    state.PauseTiming();
    tap->drain();
    state.ResumeTiming();
  }
  state.counters["rebuilds"] =
      static_cast<double>(std::ranges::count(window.doubles.playback.log, std::string("prepare")));
}

BENCHMARK(BM_TracksAreaWarmFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TracksAreaColdFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TracksAreaLargeSessionFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveTrackVolume)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sound_app::editor
