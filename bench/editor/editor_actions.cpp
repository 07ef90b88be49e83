// The single-file edits on an hour of 48 kHz stereo (cut, crop, silence and insert silence of
// the middle ten minutes, change hook included) beside one memcpy of the hour's samples into
// fresh memory; noise learned from ten seconds of stereo; a 20,000-marker list made and written
// to disk.
// editor_actions_vs_peers.sh turns the figures into ratios against memcpy, sox and cp + sync.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "audio/marker_text.h"
#include "editor/actions/marker_list_file.h"
#include "editor/editor.h"
#include "ui/test/harness.h"

namespace sound_app::editor {
namespace {

constexpr std::uint32_t kRate = 48000;
constexpr std::uint64_t kHour = std::uint64_t{kRate} * 3600;

std::shared_ptr<const dsp::AudioBuffer> noise(std::uint64_t frames) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> sample(-0.25f, 0.25f);
  std::vector<std::vector<float>> channels(2, std::vector<float>(frames));
  for (auto& channel : channels) {
    for (float& value : channel) value = sample(random);
  }
  return std::make_shared<const dsp::AudioBuffer>(dsp::AudioBuffer::create(std::move(channels), kRate).value());
}

const std::shared_ptr<const dsp::AudioBuffer>& hour() {
  static const auto samples = noise(kHour);
  return samples;
}

document::DocumentTab file_tab(std::shared_ptr<const dsp::AudioBuffer> audio) {
  document::Document doc{session::Json::object(), std::nullopt,
                         document::SoundFile{std::move(audio), std::make_shared<const std::vector<session::Marker>>()}};
  auto tab = document::DocumentTab::new_head(std::move(doc), std::nullopt, document::SaveFormat::unset(), "hour.wav", {});
  tab.history.saved_at = 0;
  return tab;
}

// Opens the hour with its middle ten minutes selected, times `edit`, then closes the tab, whose
// history would otherwise keep an hour of samples per run.
template <class Edit>
void run_edit(benchmark::State& state, Edit edit) {
  ui::test::Harness h;
  auto editor = h.app().new_entity<Editor>();
  for (auto _ : state) {
    state.PauseTiming();
    editor.update(h.app(), [&](Editor& e, EditorContext& cx) {
      e.open_tab(file_tab(hour()), std::nullopt, cx);
      document::ViewState view = e.view_state();
      view.start = kHour / 2;
      view.end = kHour / 2 + std::uint64_t{kRate} * 600;
      e.set_selection(std::move(view), cx);
    });
    state.ResumeTiming();
    editor.update(h.app(), [&](Editor& e, EditorContext& cx) { edit(e, cx); });
    state.PauseTiming();
    editor.update(h.app(), [&](Editor& e, EditorContext& cx) {
      if (e.tabs[0].history.steps.size() != 2) state.SkipWithError("the edit recorded no step");
      e.close_tab(0, cx);
    });
    h.run_until_idle();
    state.ResumeTiming();
  }
}

// Into fresh memory, as an edit's new buffer is: the first touch of its pages is part of it.
void BM_MemcpyOfTheHour(benchmark::State& state) {
  const dsp::AudioBuffer& audio = *hour();
  for (auto _ : state) {
    for (std::size_t c = 0; c < 2; ++c) {
      auto copy = std::make_unique_for_overwrite<float[]>(kHour);
      std::memcpy(copy.get(), audio.channels[c].data(), kHour * sizeof(float));
      benchmark::DoNotOptimize(copy.get());
      benchmark::ClobberMemory();
    }
  }
}

void BM_CutOfTheHour(benchmark::State& state) { run_edit(state, [](Editor& e, EditorContext& cx) { e.cut(cx); }); }
void BM_CropOfTheHour(benchmark::State& state) { run_edit(state, [](Editor& e, EditorContext& cx) { e.crop(cx); }); }
void BM_SilenceOfTheHour(benchmark::State& state) {
  run_edit(state, [](Editor& e, EditorContext& cx) { e.silence(cx); });
}
void BM_InsertSilenceOfTheHour(benchmark::State& state) {
  run_edit(state, [](Editor& e, EditorContext& cx) { e.insert_silence(cx); });
}

void BM_LearnNoiseOfTenSeconds(benchmark::State& state) {
  ui::test::Harness h;
  auto editor = h.app().new_entity<Editor>();
  editor.update(h.app(), [&](Editor& e, EditorContext& cx) {
    e.open_tab(file_tab(noise(std::uint64_t{kRate} * 10)), std::nullopt, cx);
    document::ViewState view = e.view_state();
    view.start = 0;
    view.end = std::uint64_t{kRate} * 10;
    e.set_selection(std::move(view), cx);
  });
  for (auto _ : state) {
    editor.update(h.app(), [&](Editor& e, EditorContext& cx) { e.capture_noise(cx); });
  }
  if (!editor.read(h.app()).tabs[0].noise_profile) state.SkipWithError("no noise was learned");
}

// The list is written where ORV_MARKER_BENCH_OUT names (for the peer's copy), else in the
// temporary folder.
void BM_SaveMarkerListOf20000(benchmark::State& state) {
  std::vector<session::Marker> markers(20000);
  for (std::size_t i = 0; i < markers.size(); ++i) {
    markers[i].start = i * 4800;
    markers[i].name = "Marker " + std::to_string(i + 1);
  }
  const char* named = std::getenv("ORV_MARKER_BENCH_OUT");
  const std::filesystem::path path =
      named ? std::filesystem::path(named) : std::filesystem::temp_directory_path() / "orv-bench-markers.txt";
  for (auto _ : state) {
    const auto written = write_marker_list(path, audio::MarkerText::export_list(markers, kRate));
    if (!written) state.SkipWithError(written.error().c_str());
  }
  if (!named) std::filesystem::remove(path);
}

BENCHMARK(BM_MemcpyOfTheHour)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutOfTheHour)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CropOfTheHour)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SilenceOfTheHour)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertSilenceOfTheHour)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LearnNoiseOfTenSeconds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveMarkerListOf20000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sound_app::editor
