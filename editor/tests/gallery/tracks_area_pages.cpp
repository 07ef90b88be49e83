// The tracks area of a session in the editor window: four tracks with clips, fades, a selected
// clip, a missing file, an open lane, markers, a take and the playhead, in the simple and the
// advanced mode; an empty session; the track menu and the lane menu open; under
// <build>/gallery/tracks-area/.

#include <cmath>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "editor/editor.h"
#include "editor/tests/editor_doubles.h"
#include "editor/tests/gallery/window_cut_by_design.h"
#include "ui/test/input.h"
#include "widgets/mode.h"
#include "widgets/testing/gallery.h"

namespace ui::gallery {
namespace {

using sound_app::editor::Editor;
using sound_app::editor::EditorContext;
using sound_app::editor::testing::EditorDoubles;
namespace audio = sound_app::audio;
namespace document = sound_app::document;
namespace dsp = sound_app::dsp;
namespace play = sound_app::editor::play;
namespace session = sound_app::session;

// Used for the audio, the media entries and every time on the timeline, so a time in seconds times
// kRate is a frame in all of them.
constexpr std::uint32_t kRate = 48000;
constexpr Size kCellSize{1200, 800};

// Speech-like syllables of a tone, `seconds` long.
audio::SharedAudio voice(double seconds, double pitch) {
  // The product is cut down to whole frames: 12 seconds give 576000.
  const auto frames = static_cast<std::size_t>(seconds * kRate);
  dsp::ChannelList list(1, std::vector<float>(frames));
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The squared sine never goes below zero and swells 2.3 times a second, so one syllable lasts
    // about 0.43 seconds. With the factor 0.7 below, the tone stays under full scale.
    const double syllable = std::pow(std::sin(std::numbers::pi * t * 2.3), 2.0);
    list[0][i] = static_cast<float>(0.7 * syllable * std::sin(2 * std::numbers::pi * pitch * t));
  }
  // The channel list is moved into the buffer, and the shared pointer to const lets the media
  // cache hold the audio without copying the samples.
  return std::make_shared<const dsp::AudioBuffer>(*dsp::AudioBuffer::create(std::move(list), kRate));
}

// Describes a media file without reading one. The path is only a label here; the samples come from
// voice, put into the tab's cache under the same id, so both should be given the same number of
// seconds.
session::MediaRef media(std::uint64_t id, const char* path, double seconds) {
  session::MediaRef m;
  m.id = id;
  m.path = path;
  m.sample_rate = kRate;
  m.channels = 1;
  m.frames = static_cast<std::uint64_t>(seconds * kRate);
  return m;
}

// Start and length are given in seconds and stored in frames: a start of 5.5 becomes 264000. The
// media id has to be one of those in the session's media list.
session::Clip clip(std::uint64_t id, const char* name, std::uint64_t media_id, double start, double length) {
  session::Clip c;
  c.id = id;
  c.name = name;
  c.media = media_id;
  c.start = static_cast<std::uint64_t>(start * kRate);
  c.length = static_cast<std::uint64_t>(length * kRate);
  return c;
}

// Takes the clips by value and moves them into the shared list; strip settings keep their defaults
// until podcast changes them.
session::Track track(std::uint64_t id, const char* name, session::TrackKind kind, std::vector<session::Clip> clips) {
  session::Track t;
  t.id = id;
  t.name = name;
  t.kind = kind;
  t.clips = session::SharedList<session::Clip>(std::move(clips));
  return t;
}

// Host and guest, music with a fade and a lowered gain, and effects whose file is missing.
document::DocumentTab podcast() {
  // Ids are written by hand: media 1 to 4, tracks 1 to 4 and clips 30 to 34. Clips point to media
  // by id, so these numbers must agree.
  session::Session s = session::Session::create(kRate);
  s.media.push_back(media(1, "/media/host.wav", 12));
  s.media.push_back(media(2, "/media/guest.wav", 12));
  s.media.push_back(media(3, "/media/music.wav", 20));
  s.media.push_back(media(4, "/media/door.wav", 3));
  // Plays 14 of the 20 seconds of its media. The fade in covers the first 2 seconds and the fade
  // out the last 3, from second 11 on, which is also where the cell puts the playhead.
  session::Clip music = clip(32, "Theme", 3, 0, 14);
  music.fade_in.length = kRate * 2;
  music.fade_out.length = kRate * 3;
  music.gain_db = -3.5f;
  // Two clips of the same media, at seconds 1 to 6 and 8 to 12, leave a gap of 2 seconds between
  // them on the track.
  session::Track host = track(1, "Host", session::TrackKind::Dialogue, {clip(30, "Intro", 1, 1, 5), clip(33, "Outro", 1, 8, 4)});
  // Points at seconds 2, 6 and 9, in rising order, go from -6 dB up to 0 and down to -12, so the
  // lane shows both a rise and a fall.
  host.strip.volume_automation.points = {{kRate * 2, -6.0f, session::AutoCurve::Linear},
                                         {kRate * 6, 0.0f, session::AutoCurve::Linear},
                                         {kRate * 9, -12.0f, session::AutoCurve::Linear}};
  s.tracks.push_back(std::move(host));
  s.tracks.push_back(track(2, "Guest", session::TrackKind::Dialogue, {clip(31, "Answer", 2, 5.5, 6)}));
  s.tracks.push_back(track(3, "Music", session::TrackKind::Music, {music}));
  s.tracks.push_back(track(4, "Effects", session::TrackKind::Effects, {clip(34, "Door", 4, 3, 2)}));
  s.tracks.edit(1).strip.mute = true;
  s.tracks.edit(2).strip.solo = true;
  s.markers.push_back({"Welcome", kRate * 1, 0, ""});
  s.markers.push_back({"A long marker name that does not fit its flag", kRate * 7, 0, ""});
  // Lies above every id set by hand, the highest being 34, so an id handed out later cannot
  // collide with one of these.
  s.next_id = 100;
  document::Document doc{session::Json::object(), std::nullopt, std::move(s)};
  document::DocumentTab tab =
      document::DocumentTab::new_head(std::move(doc), std::nullopt, document::SaveFormat::session(), "podcast", {});
  // Makes the first history step the saved one, since the tab is built in memory with no path.
  tab.history.saved_at = 0;
  // Keys are media ids and the lengths repeat those of the media entries. Media 4 gets no audio
  // and is listed as missing instead, which gives the Door clip its missing-file look.
  tab.media_cache->insert(1, voice(12, 220));
  tab.media_cache->insert(2, voice(12, 320));
  tab.media_cache->insert(3, voice(20, 110));
  tab.missing_media = {4};
  tab.view.selected_track = 2;
  // Clip 31 is Answer, the one clip on the Guest track.
  tab.view.selected_clips = {31};
  tab.automation_lanes[1] = document::AutomationLane::volume();
  return tab;
}

// Same steps as podcast, but the session stays as create makes it, with no tracks added.
document::DocumentTab empty_session() {
  document::Document doc{session::Json::object(), std::nullopt, session::Session::create(kRate)};
  document::DocumentTab tab =
      document::DocumentTab::new_head(std::move(doc), std::nullopt, document::SaveFormat::session(), "empty", {});
  tab.history.saved_at = 0;
  return tab;
}

// The defaults describe the plain session page, so each page below states only what differs from
// it.
struct Case {
  bool full = true;
  bool advanced = false;
  bool recording = false;
  const char* open_menu = nullptr;  // the trigger clicked before the shot
};

// The first lambda clicks the menu trigger, which must already be on screen; the second builds the
// editor that holds it. The doubles are captured as a shared pointer, so they live as long as the
// cell and not just for the setup call.
Cell tracks_cell(std::string caption, Case c) {
  return {std::move(caption), kCellSize, nullptr,
          [c](test::Harness& h) {
            if (c.open_menu) test::click(h, c.open_menu);
          },
          [doubles = std::make_shared<EditorDoubles>(), c](test::WidgetHarness& h, Size size) {
            // The mode belongs to the app and not to the editor, so it is set before the editor
            // opens, and for the simple mode as well: 0 is simple, 1 advanced.
            h.app().update([&](App& app) { set_mode(c.advanced ? 1 : 0, app); });
            const Entity<Editor> editor = doubles->open_editor(h, {.size = size});
            editor.update(h.app(), [&](Editor& e, EditorContext& cx) {
              // The area alone: the side panels have their own gallery.
              e.show_panels = false;
              e.open_tab(c.full ? podcast() : empty_session(), std::nullopt, cx);
            });
            // The tab's opening is let finish before the play state is written; the second update
            // also relies on there being an active tab.
            h.run_until_idle();
            editor.update(h.app(), [&](Editor& e, EditorContext& cx) {
              e.set_play_position(kRate * 11, false, cx);
              // Levels are written straight into the play state, so no playback has to run: one at
              // half, one near silence and one at full scale.
              e.play.track_levels = {{1, 0.5f}, {2, 0.05f}, {3, 1.0f}};
              if (c.recording) {
                e.play.take.emplace();
                e.play.take->target = play::TakeTarget::SessionTrack;
                // Ties the take to the tab just opened; track 4 is Effects.
                e.play.take->tab_id = e.active()->id;
                e.play.take->track_id = 4;
                // Pairs the present reading of the play clock with the session frame where the
                // take began, second 6 or frame 288000. The braces make the frame 64 bits wide
                // before it is multiplied.
                e.play.take->capture_start = std::pair{e.play_links->clock.monotonic_now(), std::uint64_t{kRate} * 6};
                // The levels swing between 0 and 0.8, one wave every 21 or so, which gives nearly
                // six waves over the 120 levels.
                for (int i = 0; i < 120; ++i) e.play.take->envelope.push_back(0.4f + 0.4f * std::sin(i * 0.3f));
              }
              // The fields above are assigned directly, so the editor is told by hand that it has
              // to be drawn again.
              cx.notify();
            });
            h.run_until_idle();
          }};
}

std::vector<Sheet> tracks_sheets() {
  return {
      {"session", {tracks_cell("four tracks, a lane, markers and the playhead", {})}},
      {"advanced", {tracks_cell("the advanced headers and a take", {.advanced = true, .recording = true})}},
      {"empty-session", {tracks_cell("an empty session", {.full = false})}},
      {"track-menu", {tracks_cell("the track menu", {.open_menu = "track-menu-button-1"})}},
      {"lane-menu", {tracks_cell("the lane menu", {.advanced = true, .open_menu = "automation-0"})}},
  };
}

// The ids let through cover 16 track headers, more than the four tracks shown here.
[[maybe_unused]] const bool registered = register_pages({.folder = "tracks-area", .sheets = tracks_sheets,
                                                         .cut_by_design = window_cut_by_design()});

}  // namespace
}  // namespace ui::gallery
