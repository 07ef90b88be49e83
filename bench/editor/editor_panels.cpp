// One frame of a side panel (built, laid out and painted) in an offscreen window, for each tab
// at its typical size and at its limit: the Mixer at 64 and 512 tracks, the Markers at 2,000 and
// 20,000 markers, the Files at 200 and 20,000 media, the advanced Effects list and 500
// favourites. The budget is 2.5 ms (0.15 of a 60 Hz frame) at the typical sizes.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "ui/test/harness.h"
#include "ui/assets.h"
#include "widgets/appearance.h"
#include "widgets/icons.h"
#include "widgets/mode.h"

namespace sound_app::editor {
namespace {

document::DocumentTab tab_of(document::Document doc) {
  auto tab = document::DocumentTab::new_head(std::move(doc), std::nullopt, document::SaveFormat::unset(), "bench", {});
  // Puts the history's saved position at its start, as the tab is built here and not loaded from
  // disk.
  tab.history.saved_at = 0;
  return tab;
}

document::DocumentTab session_of(std::int64_t tracks, std::int64_t media) {
  session::Session s = session::Session::create(48000);
  for (std::int64_t i = 0; i < tracks; ++i) {
    session::Track track;
    // Track ids run from 1 and media ids from 100000, so the two ranges stay apart at the sizes
    // used here, at most 512 tracks and 20,000 media.
    track.id = static_cast<std::uint64_t>(i + 1);
    track.name = "Track " + std::to_string(i + 1);
    // Gives each track one send, so the mixer has a send to show on every strip.
    track.sends.push_back({1, -12.0f});
    s.tracks.push_back(std::move(track));
  }
  for (std::int64_t i = 0; i < media; ++i) {
    session::MediaRef ref;
    ref.id = static_cast<std::uint64_t>(100000 + i);
    ref.path = "/media/take " + std::to_string(i) + ".wav";
    // Ninety seconds at 48 kHz, 4,320,000 frames.
    ref.frames = 48000 * 90;
    ref.sample_rate = 48000;
    s.media.push_back(std::move(ref));
  }
  return tab_of({session::Json::object(), std::nullopt, std::move(s)});
}

// Markers start 4,800 frames apart, a tenth of a second at 48 kHz. The audio stays one second of
// mono silence whatever the count, so a larger count grows only the list. A count of 0 gives the
// plain sound file used for the effects and favourites pages.
document::DocumentTab file_with_markers(std::int64_t count) {
  std::vector<session::Marker> markers;
  for (std::int64_t i = 0; i < count; ++i) markers.push_back({"Marker " + std::to_string(i), static_cast<std::uint64_t>(i) * 4800, 0, ""});
  auto audio = std::make_shared<dsp::AudioBuffer>(dsp::AudioBuffer::silent(48000, 1, 48000));
  return tab_of({session::Json::object(), std::nullopt,
                 document::SoundFile{audio, std::make_shared<const std::vector<session::Marker>>(std::move(markers))}});
}

// Filled by position in the benchmarks below, so the field order matters. `page` is read as a
// right panel page or a left panel tab depending on `right`.
struct PanelScene {
  document::DocumentTab tab;
  bool right;
  std::uint8_t page;
  bool advanced = false;
  std::int64_t favourites = 0;
};

void run_frames(benchmark::State& state, PanelScene scene) {
  ui::test::Harness h;
  ui::set_asset_loader(ui::icon_set_loader());
  h.app().update([&](ui::App& app) {
    ui::set_theme_mode(false, app);
    ui::set_mode(scene.advanced ? 1 : 0, app);
  });
  auto editor = h.app().new_entity<Editor>();
  editor.update(h.app(), [&](Editor& e, EditorContext&) {
    // The tab goes straight into the list instead of through open_tab, so the active index is set
    // by hand. Only scene.tab is moved from; the other fields are still read afterwards.
    e.tabs.push_back(std::move(scene.tab));
    e.active_tab = 0;
    if (scene.right) e.right_panel_page = scene.page;
    else e.left_panel_tab = scene.page;
    for (std::int64_t i = 0; i < scene.favourites; ++i) {
      e.favourites.push_back({"Favourite " + std::to_string(i), {{dsp::RackEffectId::Hum, {}, true}}, std::nullopt});
    }
  });
  const bool right = scene.right;
  // The closure captures the editor handle and the flag by value. The harness is declared before
  // both and so is destroyed after them, and a closure it keeps must not refer to them.
  h.render(
      [editor, right](ui::ViewContext& cx) {
        return ui::AnyElement(editor.update(cx.app(), [&](Editor& e, EditorContext& self) {
          return right ? e.render_right_panel(cx, self) : e.render_left_panel(cx, self);
        }));
      },
      {right ? 336.0f : 248.0f, 900});
  for (auto _ : state) {
    // Nothing in the scene changes between passes, so each one asks for a refresh before drawing
    // to get a full frame to time.
    h.window().refresh();
    h.app().draw_windows();
  }
}

// The tracks carry no media here, while the files benchmark has one track and many media, so each
// list is measured by itself.
void BM_MixerFrame(benchmark::State& state) { run_frames(state, {session_of(state.range(0), 0), true, kMixerPage, true}); }
void BM_MarkersFrame(benchmark::State& state) { run_frames(state, {file_with_markers(state.range(0)), true, kMarkersPage}); }
void BM_FilesFrame(benchmark::State& state) { run_frames(state, {session_of(1, state.range(0)), false, kFilesTab}); }
void BM_EffectsAdvancedFrame(benchmark::State& state) {
  run_frames(state, {file_with_markers(0), false, kEffectsTab, true});
}
void BM_FavouritesFrame(benchmark::State& state) {
  run_frames(state, {file_with_markers(0), false, kFavouritesTab, false, state.range(0)});
}

BENCHMARK(BM_MixerFrame)->Arg(64)->Arg(512)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkersFrame)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilesFrame)->Arg(200)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EffectsAdvancedFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FavouritesFrame)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sound_app::editor
