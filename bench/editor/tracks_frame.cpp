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

#include "editor/tests/editor_doubles.h"
#include "engine/play/tests/play_doubles.h"
#include "ui/test/offscreen.h"

namespace sound_app::editor {
namespace {

constexpr std::uint32_t kRate = 48000;

audio::SharedAudio minute() {
  dsp::AudioBuffer audio = dsp::AudioBuffer::silent(kRate, 1, kRate * 60);
  for (std::size_t i = 0; i < audio.channels[0].size(); ++i) audio.channels[0][i] = (i % 480 < 240) ? 0.5f : -0.5f;
  return std::make_shared<const dsp::AudioBuffer>(std::move(audio));
}

// `tracks` tracks holding `clips` clips between them, each two seconds long with a second of
// space, all of one decoded minute of media; a volume lane open on the first track.
document::DocumentTab session_of(std::size_t tracks, std::size_t clips) {
  std::vector<std::vector<session::Clip>> rows(tracks);
  for (std::size_t i = 0; i < clips; ++i) {
    const std::size_t place = i / tracks;
    session::Clip clip = testing::media_clip(1000 + i, place * 3 * kRate, 2 * kRate);
    clip.name = "Clip " + std::to_string(i);
    clip.offset = (place % 20) * kRate;
    rows[i % tracks].push_back(clip);
  }
  document::DocumentTab tab = testing::session_of_clips(std::move(rows), session::TrackKind::Music);
  tab.missing_media.clear();
  tab.media_cache->insert(1, minute());
  tab.automation_lanes[7] = document::AutomationLane::volume();
  return tab;
}

struct OpenSession {
  testing::EditorDoubles doubles;
  ui::test::WidgetHarness h;
  ui::Entity<Editor> editor;

  OpenSession(std::size_t tracks, std::size_t clips) {
    editor = doubles.open_editor(h, {.size = {1440, 900}});
    editor.update(h.app(), [&](Editor& e, EditorContext& cx) {
      e.show_panels = false;
      e.open_tab(session_of(tracks, clips), std::nullopt, cx);
    });
    h.run_until_idle();
    // Twenty seconds in view.
    editor.update(h.app(), [](Editor& e, EditorContext& cx) {
      e.active()->frames_per_pixel = 20.0 * kRate / e.active()->view_width;
      cx.notify();
    });
    h.run_until_idle();
  }

  void frame() {
    h.window().refresh();
    h.window().draw();
  }
  void forget_tiles() {
    editor.update(h.app(), [](Editor& e, EditorContext&) { e.tile_cache.clear(); });
  }
};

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
