// One warm frame of the editor window at 1440 × 900 (built, laid out and painted, with the side
// panels and the document area empty): a stereo file with the spectrum tools and a full live
// input strip, and a 64-track session in the advanced mode. Apart: building the tool row of the
// file, and painting a full input strip. The budget is 3.3 ms a frame, a fifth of 60 Hz.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "editor/tests/editor_doubles.h"
#include "editor/tests/recording_painter.h"
#include "editor/window/input_strip.h"
#include "prefs/preferences_update.h"
#include "ui/test/offscreen.h"
#include "widgets/mode.h"

namespace sound_app::editor {
namespace {

using Clock = std::chrono::steady_clock;

document::DocumentTab stereo_file() {
  document::DocumentTab tab = testing::file_tab(48000 * 600, "Interview.wav");
  auto& file = std::get<document::SoundFile>(tab.history.steps[0].document.body);
  auto audio = std::make_shared<dsp::AudioBuffer>(*file.audio);
  audio->channels.push_back(audio->channels[0]);
  file.audio = std::move(audio);
  tab.view.start = 48000;
  tab.view.end = 48000 * 20;
  return tab;
}

std::vector<float> input_levels() {
  std::vector<float> levels(kInputStripLevels);
  for (std::size_t i = 0; i < levels.size(); ++i) levels[i] = 0.01f + 0.9f * static_cast<float>(i % 97) / 97.0f;
  return levels;
}

// The editor window with a stereo file recording a take, the spectrum on; or a 64-track
// session in the advanced mode.
struct OpenWindow {
  testing::EditorDoubles doubles;
  ui::test::WidgetHarness h;
  ui::Entity<Editor> editor;

  explicit OpenWindow(bool session) {
    editor = doubles.open_editor(h);
    if (session) {
      ui::set_mode(1, h.app());
    } else {
      ::shell::prefs::update_preferences(h.app(), [](::shell::prefs::Preferences& p) { p.spectrum = true; });
    }
    editor.update(h.app(), [&](Editor& e, EditorContext& cx) {
      e.open_tab(session ? testing::session_tab(64) : stereo_file(), std::nullopt, cx);
    });
    settle();
    if (session) return;
    editor.update(h.app(), [&](Editor& e, EditorContext&) {
      e.play.take.emplace();
      e.play.take->target = play::TakeTarget::NewDocument;
      e.play.take->envelope = input_levels();
    });
    h.run_until_idle();
  }

  // Runs until the file's measurement and the tiles are in, so that no background work shares
  // the timed core with the frames; a window busy with them asks for frames all the time.
  void settle() {
    while (!h.run_until_idle() && h.app().background_in_flight() > 0) {
    }
  }

  void frame() {
    h.window().refresh();
    h.window().draw();
  }
};

void run_frames(benchmark::State& state, bool session) {
  ui::test::ensure_offscreen_qt();
  OpenWindow window(session);
  for (int i = 0; i < 3; ++i) window.frame();
  state.counters["elements"] = static_cast<double>(window.h.window().frame()->nodes().size());
  for (auto _ : state) window.frame();
}

void BM_EditorWindowFileFrame(benchmark::State& state) { run_frames(state, false); }
void BM_EditorWindowSessionFrame(benchmark::State& state) { run_frames(state, true); }

void BM_ToolRowOfAFile(benchmark::State& state) {
  ui::test::ensure_offscreen_qt();
  OpenWindow window(false);
  for (auto _ : state) {
    window.editor.update(window.h.app(), [&](Editor& e, EditorContext& cx) {
      ui::ViewContext view(window.h.window(), window.h.app());
      benchmark::DoNotOptimize(e.render_tool_row(view, cx));
    });
  }
}

void BM_DrawInputStrip(benchmark::State& state) {
  const std::vector<float> levels = input_levels();
  const InputStripColours colours{ui::rgb(0xe4e4e8), ui::rgb(0xe4e4e7), ui::rgb(0xc4231b)};
  for (auto _ : state) {
    testing::RecordingPainter painter;
    draw_input_strip({{0, 0}, {856, 600}}, newest_input_levels(levels), colours, painter);
    benchmark::DoNotOptimize(painter.fills.data());
  }
}

BENCHMARK(BM_EditorWindowFileFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorWindowSessionFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToolRowOfAFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawInputStrip)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sound_app::editor
