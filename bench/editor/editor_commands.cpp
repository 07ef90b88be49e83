// Main-thread time of one call of a drag's command, change hook included: a clip fade drag and a
// track volume drag, calls 16 ms apart on the app's clock (so every call merges into the drag's
// step), on sessions of (tracks, clips). The budget is 1 ms per call at 64 tracks and 3,200 clips.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "editor/editor.h"
#include "ui/test/harness.h"

namespace sound_app::editor {
namespace {

using namespace std::chrono_literals;

// `tracks` tracks holding `clips` one-second clips between them, all of medium 1, which is
// listed as missing so that nothing loads.
document::DocumentTab session_tab(std::int64_t tracks, std::int64_t clips) {
  session::Session s = session::Session::create(48000);
  session::MediaRef media;
  media.id = 1;
  media.path = "/media/voice.wav";
  media.sample_rate = 48000;
  media.channels = 1;
  media.frames = 48000;
  s.media.push_back(media);
  std::uint64_t next = 2;
  const std::int64_t per_track = clips / tracks;
  for (std::int64_t t = 0; t < tracks; ++t) {
    session::Track track;
    track.id = next++;
    track.name = "Track";
    std::vector<session::Clip> list;
    for (std::int64_t c = 0; c < per_track; ++c) {
      session::Clip clip;
      clip.id = next++;
      clip.media = 1;
      clip.start = static_cast<std::uint64_t>(c) * 96000;
      clip.length = 48000;
      list.push_back(clip);
    }
    track.clips = session::SharedList<session::Clip>(std::move(list));
    s.tracks.push_back(std::move(track));
  }
  s.next_id = next;
  document::Document doc{session::Json::object(), std::nullopt, std::move(s)};
  auto tab = document::DocumentTab::new_head(std::move(doc), std::nullopt, document::SaveFormat::session(), "s", {});
  tab.history.saved_at = 0;
  tab.missing_media = {1};
  return tab;
}

template <class Call>
void run_drag(benchmark::State& state, Call call) {
  ui::test::Harness h;
  auto editor = h.app().new_entity<Editor>();
  editor.update(h.app(), [&](Editor& e, EditorContext& cx) {
    e.open_tab(session_tab(state.range(0), state.range(1)), std::nullopt, cx);
  });
  h.run_until_idle();
  std::uint64_t n = 0;
  for (auto _ : state) {
    editor.update(h.app(), [&](Editor& e, EditorContext& cx) { call(e, cx, ++n); });
    state.PauseTiming();
    h.clock().advance(16ms);
    state.ResumeTiming();
  }
  const auto& tab = editor.read(h.app()).tabs[0];
  if (tab.history.steps.size() != 2) state.SkipWithError("the drag did not merge into one step");
}

void BM_ClipFadeDrag(benchmark::State& state) {
  const std::uint64_t clip_id = 3;  // the first clip of the first track
  run_drag(state, [&](Editor& e, EditorContext& cx, std::uint64_t n) {
    e.set_clip_fade_in("Clip fade", clip_id, 1 + n % 40000, cx);
  });
}

void BM_TrackVolumeDrag(benchmark::State& state) {
  const std::uint64_t track_id = 2;
  const auto kind = document::edit_kind(document::Adjustment::TrackVolume, track_id);
  run_drag(state, [&](Editor& e, EditorContext& cx, std::uint64_t n) {
    e.set_track_volume(kind, "Volume", -static_cast<float>(n % 600) / 10.0f, track_id, cx);
  });
}

BENCHMARK(BM_ClipFadeDrag)->Args({64, 3200})->Args({512, 200000})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrackVolumeDrag)->Args({64, 3200})->Args({512, 200000})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sound_app::editor
