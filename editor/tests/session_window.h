#pragma once

// A session open in the editor window at 1440 x 900 with the side panels hidden, for the
// benchmarks of the tracks area: `tracks` tracks holding `clips` two-second clips of one
// decoded minute between them, twenty seconds in view.

#include <memory>
#include <string>
#include <vector>

#include "editor/tests/editor_doubles.h"
#include "ui/test/offscreen.h"

namespace sound_app::editor::testing {

inline constexpr std::uint32_t kRate = 48000;

inline audio::SharedAudio minute() {
  dsp::AudioBuffer audio = dsp::AudioBuffer::silent(kRate, 1, kRate * 60);
  for (std::size_t i = 0; i < audio.channels[0].size(); ++i) audio.channels[0][i] = (i % 480 < 240) ? 0.5f : -0.5f;
  return std::make_shared<const dsp::AudioBuffer>(std::move(audio));
}

// `tracks` tracks holding `clips` clips between them, each two seconds long with a second of
// space, all of one decoded minute of media; a volume lane open on the first track.
inline document::DocumentTab session_of(std::size_t tracks, std::size_t clips) {
  std::vector<std::vector<session::Clip>> rows(tracks);
  for (std::size_t i = 0; i < clips; ++i) {
    const std::size_t place = i / tracks;
    session::Clip clip = media_clip(1000 + i, place * 3 * kRate, 2 * kRate);
    clip.name = "Clip " + std::to_string(i);
    clip.offset = (place % 20) * kRate;
    rows[i % tracks].push_back(clip);
  }
  document::DocumentTab tab = session_of_clips(std::move(rows), session::TrackKind::Music);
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

}  // namespace sound_app::editor::testing
