// The first paint of a single file's wave area: one hour of 48 kHz stereo speech in the editor
// window at 1200 × 600 (side panels hidden) after its first fit, built, laid out and painted.
// With the file's summary built: a cold frame (the tile cache emptied first; target at most
// 0.5 of a 60 Hz frame) and an unchanged one (target at most 0.1 of a frame), which must make
// no tile, so reads no sample. Without a summary (a file just opened or edited): the samples
// every tile reads (two lanes and the overview of the whole hour) at one core's read bandwidth,
// over the frame's time, as `of_floor` (target at least 0.5). Reported: the time from opening
// with the spectrum shown until the spectrogram of the view is complete.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <set>
#include <vector>

#include "base/testing/read_speed.h"
#include "dsp/offline/demo_voice.h"
#include "editor/area/wave_summary.h"
#include "editor/tests/editor_doubles.h"
#include "prefs/preferences_update.h"
#include "ui/test/offscreen.h"

namespace sound_app::editor {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrameSeconds = 1.0 / 60.0;

std::shared_ptr<const dsp::AudioBuffer> stereo_hour() {
  static const auto audio = [] {
    dsp::AudioBuffer voice = dsp::synth_demo_voice(7, 3600.0, 140.0f).value();
    voice.channels.push_back(voice.channels[0]);
    return std::make_shared<const dsp::AudioBuffer>(std::move(voice));
  }();
  return audio;
}

document::DocumentTab hour_tab() {
  document::DocumentTab tab = testing::file_tab(1, "Interview.wav");
  std::get<document::SoundFile>(tab.history.steps[0].document.body).audio = stereo_hour();
  return tab;
}

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The editor window with the hour open, drawn once so that the view has its first fit; the
// summary built in the background when `summarised`.
struct OpenHour {
  testing::EditorDoubles doubles;
  ParallelSummaryBuilder summaries;
  ui::test::WidgetHarness h;
  ui::Entity<Editor> editor;

  OpenHour(bool summarised, bool spectrum) {
    editor = doubles.open_editor(h, {.size = {1200, 600}});
    ::shell::prefs::update_preferences(h.app(), [spectrum](::shell::prefs::Preferences& p) { p.spectrum = spectrum; });
    editor.update(h.app(), [&](Editor& e, EditorContext& cx) {
      e.show_panels = false;
      e.services.summaries = summarised ? &summaries : nullptr;
      e.open_tab(hour_tab(), std::nullopt, cx);
    });
    h.run_until_idle();
    frame();
  }

  void frame() {
    h.window().refresh();
    h.window().draw();
  }

  TileCache& tiles() {
    return editor.update(h.app(), [](Editor& e, EditorContext&) -> TileCache& { return e.tile_cache; });
  }

  // The images the tile cache holds; a frame that made a tile changes them.
  std::multiset<std::uint64_t> tile_images() {
    std::multiset<std::uint64_t> ids;
    for (const auto& [key, entry] : tiles().entries) ids.insert(entry.image.id());
    return ids;
  }
};

void set_of_frame(benchmark::State& state) {
  state.counters["of_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrameSeconds,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Frames drawn each after the tile cache was emptied.
void cold_frames(benchmark::State& state, OpenHour& open) {
  for (auto _ : state) {
    state.PauseTiming();
    open.tiles().clear();
    state.ResumeTiming();
    open.frame();
  }
  if (open.tile_images().empty()) state.SkipWithError("the frame drew no tile");
}

void BM_ColdFrameWithASummary(benchmark::State& state) {
  ui::test::ensure_offscreen_qt();
  OpenHour open(true, false);
  cold_frames(state, open);
  set_of_frame(state);
}
BENCHMARK(BM_ColdFrameWithASummary)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnchangedFrameWithASummary(benchmark::State& state) {
  ui::test::ensure_offscreen_qt();
  OpenHour open(true, false);
  open.frame();
  const std::multiset<std::uint64_t> before = open.tile_images();
  if (before.empty()) state.SkipWithError("the frame drew no tile");
  for (auto _ : state) open.frame();
  if (open.tile_images() != before) state.SkipWithError("an unchanged frame made tiles");
  set_of_frame(state);
}
BENCHMARK(BM_UnchangedFrameWithASummary)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ColdFrameWithoutASummary(benchmark::State& state) {
  ui::test::ensure_offscreen_qt();
  OpenHour open(false, false);
  cold_frames(state, open);
  const dsp::AudioBuffer& audio = *stereo_hour();
  // Each lane reads its channel, the overview channel 0 again.
  const double bytes = static_cast<double>(audio.frames() * (audio.channels.size() + 1) * sizeof(float));
  const double floor = bytes / base::testing::read_bandwidth(audio.channels[0]);
  state.counters["floor_s"] = floor;
  state.counters["of_floor"] =
      benchmark::Counter(floor * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ColdFrameWithoutASummary)->Unit(benchmark::kMillisecond)->UseRealTime();

// From opening the file with the spectrum shown to the spectrogram of the whole view stored:
// each frame asks for at most one job of 8 tiles, and the jobs run while the next frames draw.
void BM_SpectrogramOfTheViewComplete(benchmark::State& state) {
  ui::test::ensure_offscreen_qt();
  const std::uint64_t tiles = (spectrogram_frame_count(stereo_hour()->frames()) + kFramesPerSpectrogramTile - 1) /
                              kFramesPerSpectrogramTile;
  for (auto _ : state) {
    const auto start = Clock::now();
    OpenHour open(true, true);
    int frames = 0;
    const auto stored = [&] {
      return open.editor.update(open.h.app(), [](Editor& e, EditorContext&) {
        return e.view_caches[e.active()->id].spectrogram.tiles.size();
      });
    };
    while (stored() < tiles && frames < 10'000) {
      open.frame();
      open.h.run_until_idle();
      ++frames;
    }
    state.SetIterationTime(seconds_since(start));
    if (stored() < tiles) state.SkipWithError("the spectrogram did not complete");
    state.counters["frames"] = frames;
  }
  state.counters["tiles"] = static_cast<double>(tiles);
}
BENCHMARK(BM_SpectrogramOfTheViewComplete)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sound_app::editor
