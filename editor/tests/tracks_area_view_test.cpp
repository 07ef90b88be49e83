// The tracks area inside the real editor window at 1440 × 900: its root and header column, what
// reaches the pointer input, its pixels, and its media cache left to others while busy.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/testing/captured_log.h"
#include "editor/area/tracks_geometry.h"
#include "editor/editor.h"
#include "editor/tests/editor_doubles.h"
#include "editor/tests/recording_area_input.h"
#include "session/effect.h"
#include "ui/test/input.h"
#include "widgets/appearance.h"
#include "widgets/mode.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;
using testing::RecordingAreaInput;

// All times in these tests are frames at this rate, so four seconds are 192,000 frames and ten
// seconds are 480,000.
constexpr std::uint32_t kRate = 48000;

// Ten seconds of mono audio, long enough to cover the four-second clip. Even samples are -0.9 and
// odd ones 0.9, so each stretch of two samples or more spans nearly the full height of a waveform.
audio::SharedAudio loud_second() {
  dsp::AudioBuffer audio = dsp::AudioBuffer::silent(kRate, 1, kRate * 10);
  for (std::size_t i = 0; i < audio.channels[0].size(); ++i) audio.channels[0][i] = i % 2 ? 0.9f : -0.9f;
  return std::make_shared<const dsp::AudioBuffer>(std::move(audio));
}

// Three Music tracks (ids 7, 8, 9): a clip on the first from 0 to 4 s, nothing else; medium 1
// decoded in the tab's cache.
document::DocumentTab three_tracks(bool decoded = true) {
  // The clip has id 20 and covers frames 0 to 192,000.
  session::Clip intro = testing::media_clip(20, 0, kRate * 4);
  intro.name = "Intro";
  // One inner list for each track: the two empty lists make tracks without clips.
  document::DocumentTab tab = testing::session_of_clips({{intro}, {}, {}}, session::TrackKind::Music);
  if (decoded) {
    // The list of missing media is emptied together with the insert below, so that the tab doesn't
    // report as missing a medium that its cache holds.
    tab.missing_media.clear();
    tab.media_cache->insert(1, loud_second());
  }
  return tab;
}

// Fixture for a real editor window. Pixel checks are given in the area's own coordinates and
// converted to the window's, so they hold wherever the area sits in the window.
struct TracksAreaView : ::testing::Test {
  void with_input() {
    // The editor gets a plain pointer to the fixture's recorder. Tests that skip this call run
    // without a pointer input.
    fx.update([&](Editor& e, EditorContext&) { e.area_input = &input; });
  }
  // Neither dereference is checked, so this is for use only after a session tab has been opened
  // and drawn.
  ui::Bounds area() { return **fx.read().area_bounds; }
  ui::test::Pixel at(float x, float y) {
    const ui::Bounds a = area();
    // The sum is cut to a whole pixel, not rounded: 592.9 reads pixel 592.
    return fx.h.pixel(static_cast<int>(a.origin.x + x), static_cast<int>(a.origin.y + y));
  }
  // x of a frame in the area.
  float x_of(std::uint64_t frame) {
    // Reads the first tab, so the session must be the first document a test opens. The result
    // counts from the area's left edge and includes the 232 px header column.
    const document::DocumentTab& tab = fx.tab(0);
    return track_frame_x(static_cast<double>(frame), tab.view_start, tab.frames_per_pixel);
  }
  // Edits the editor's state, asks for a redraw and lets it settle, so the checks that follow see
  // a frame drawn from the new state.
  void change(const std::function<void(Editor&)>& fn) {
    fx.update([&](Editor& e, EditorContext& cx) {
      fn(e);
      cx.notify();
    });
    fx.settle();
  }

  EditorFixture fx;
  RecordingAreaInput input;
};

std::string text_of(const ui::test::Pixel& p) {
  return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
}

// Compares red, green and blue, each on its own, and ignores alpha. A channel of 0.5 becomes 128,
// so with the default tolerance a pixel value from 126 to 130 passes.
bool is(ui::test::Pixel p, ui::Rgba c, int tolerance = 2) {
  const auto byte = [](float v) { return static_cast<int>(std::lround(v * 255)); };
  return std::abs(p.r - byte(c.r)) <= tolerance && std::abs(p.g - byte(c.g)) <= tolerance &&
         std::abs(p.b - byte(c.b)) <= tolerance;
}

// `over` at its alpha over the opaque `under`.
ui::Rgba blend(ui::Hsla over, ui::Hsla under) {
  const ui::Rgba o = over.to_rgba();
  const ui::Rgba u = under.to_rgba();
  const float a = o.a;
  // Each channel is weighted by the upper colour's alpha: at 0.18 the result is 18 % of `over` and
  // 82 % of `under`. The result is opaque, like a pixel read back from the window.
  return {o.r * a + u.r * (1 - a), o.g * a + u.g * (1 - a), o.b * a + u.b * (1 - a), 1};
}

TEST_F(TracksAreaView, ASessionFillsTheAreaWithItsHeadersAfterItsFirstFit) {
  // A sound file comes first to show that the tracks area is absent for it. The session is
  // therefore tab 1 below.
  fx.open(testing::file_tab(48000));
  EXPECT_EQ(fx.h.find("mix"), nullptr);
  fx.open(three_tracks());
  ASSERT_NE(fx.h.find("mix"), nullptr);
  const ui::Bounds a = area();
  EXPECT_EQ(fx.h.bounds("mix"), a);
  const document::DocumentTab& tab = fx.tab(1);
  EXPECT_TRUE(tab.view_fitted);
  // The timeline is what remains of the area to the right of the 232 px header column.
  EXPECT_FLOAT_EQ(tab.view_width, a.size.width - 232);
  // Four seconds are shorter than ten: ten seconds over 96 % of the timeline.
  EXPECT_DOUBLE_EQ(tab.frames_per_pixel, 480000.0 / (tab.view_width * 0.96));
  EXPECT_EQ(fx.h.text("track-count"), "3 tracks");
  // The number in these ids is the row, counted from 0, and not the track's id.
  for (const char* id : {"track-header-0", "mute-0", "solo-0", "track-menu-button-0", "slider-volume-2"}) {
    EXPECT_NE(fx.h.find(id), nullptr) << id;
  }
  // The simple mode has neither the automation switch nor the balance.
  EXPECT_EQ(fx.h.find("automation-0"), nullptr);
  EXPECT_EQ(fx.h.find("slider-pan-0"), nullptr);
  // The first row starts below a 44 px head bar and is 100 px high, so the second starts at 144.
  EXPECT_EQ(fx.h.bounds("track-header-1").origin.y, a.origin.y + 144);
  EXPECT_EQ(fx.h.bounds("track-header-1").size, (ui::Size{232, 100}));
  // The text of "mix" gathers what is drawn inside it, so the clip's name and the drop hint are
  // searched for as parts.
  EXPECT_NE(fx.h.text("mix").find("Intro"), std::string::npos);
  EXPECT_NE(fx.h.text("mix").find("Drop audio files here to add a track"), std::string::npos);
}

TEST_F(TracksAreaView, TheAdvancedModeAddsTheAutomationSwitchAndTheBalance) {
  // The mode belongs to the application and not to the tab, so it is set once, before the session
  // is opened.
  fx.h.app().update([](ui::App& app) { ui::set_mode(1, app); });
  fx.open(three_tracks());
  EXPECT_NE(fx.h.find("automation-0"), nullptr);
  EXPECT_NE(fx.h.find("slider-pan-2"), nullptr);
  EXPECT_EQ(fx.h.text("automation-0"), "A");
}

TEST_F(TracksAreaView, AnEmptySessionShowsTheHeadBarAndTheFirstHint) {
  fx.open(testing::session_of_clips({}));
  EXPECT_EQ(fx.h.text("track-count"), "0 tracks");
  ASSERT_NE(fx.h.find("tracks-hint"), nullptr);
  EXPECT_EQ(fx.h.text("tracks-hint"), "The session is still empty: drag audio files onto a track, or here for a new one.");
  // The hint starts 10 px below the 44 px head bar and 16 px to the right of the 232 px header
  // column.
  EXPECT_EQ(fx.h.bounds("tracks-hint").origin.y, area().origin.y + 54);
  EXPECT_EQ(fx.h.bounds("tracks-hint").origin.x, area().origin.x + 248);
}

// Between the two side panels, the French hint is wider than the area's lane.
TEST_F(TracksAreaView, TheHintTakesASecondLineRatherThanCuttingItsText) {
  fx.h.set_language(l10n::Language::fr);
  // Showing the panels takes width from the tracks area, which is what forces the French text to
  // wrap.
  fx.update([](Editor& e, EditorContext&) { e.show_panels = true; });
  fx.open(testing::session_of_clips({}));
  const std::string hint = fx.h.text("tracks-hint");
  // The exact text is asserted first, since the count below would also be 0 for a hint that was
  // missing or worded differently.
  ASSERT_EQ(hint, "La session est encore vide : faites glisser des fichiers audio sur une piste, ou ici pour en créer une.");
  EXPECT_EQ(std::ranges::count(fx.h.texts_cut_short(), hint), 0);
  EXPECT_EQ(fx.h.texts_past_their_box(), std::vector<std::string>{});
}

TEST_F(TracksAreaView, ControlsReachThePointerInputOnceAndNotTheirHeader) {
  with_input();
  document::DocumentTab tab = three_tracks();
  // The marker is written straight into the first history step before the tab is opened, so it
  // adds no step of its own.
  std::get<session::Session>(tab.history.steps[0].document.body).markers.push_back({"Cue", kRate, 0, ""});
  fx.open(std::move(tab));
  ui::test::click(fx.h, "mute-1");
  // The log names the track's id, 8, for row 1. Comparing the whole list also proves that the
  // header under the button didn't receive the same click.
  EXPECT_EQ(input.log, std::vector<std::string>{"mute 8"});
  input.log.clear();
  ui::test::click(fx.h, "solo-2");
  EXPECT_EQ(input.log, std::vector<std::string>{"solo 9"});
  input.log.clear();
  const ui::Bounds header = fx.h.bounds("track-header-0");
  // A point low in the 100 px header, which reaches the header itself and none of its controls.
  ui::test::mouse_down(fx.h, {header.origin.x + 40, header.origin.y + 80});
  ui::test::mouse_up(fx.h, {header.origin.x + 40, header.origin.y + 80});
  // Press and release together leave a single entry.
  EXPECT_EQ(input.log, std::vector<std::string>{"header 7 x1"});
  input.log.clear();
  ASSERT_NE(fx.h.find("session-marker-0"), nullptr);
  EXPECT_EQ(fx.h.text("session-marker-0"), "Cue");
  ui::test::mouse_down(fx.h, ui::test::centre(fx.h, "session-marker-0"));
  EXPECT_EQ(input.log, std::vector<std::string>{"session marker 0"});
  input.log.clear();
  // A height of 250 lies in the third row, which runs from 244 to 344, and 600 px is well to the
  // right of the headers. No clip is there, so the press goes to the tracks themselves.
  ui::test::mouse_down(fx.h, {area().origin.x + 600, area().origin.y + 250});
  ui::test::scroll(fx.h, {area().origin.x + 600, area().origin.y + 250}, ui::ScrollDelta{});
  // The scroll is passed on even though its delta is zero.
  EXPECT_EQ(input.log, (std::vector<std::string>{"tracks down", "scroll"}));
}

TEST_F(TracksAreaView, WithoutAPointerInputTheControlsDoNothing) {
  fx.open(three_tracks());
  // The revision shows whether a click changed the document. The selected track is part of the
  // view, so it is checked separately.
  const std::uint64_t revision = fx.tab(0).document_revision;
  ui::test::click(fx.h, "mute-1");
  ui::test::click(fx.h, "track-header-0");
  EXPECT_EQ(fx.tab(0).document_revision, revision);
  EXPECT_FALSE(fx.tab(0).view.selected_track);
}

TEST_F(TracksAreaView, TheSelectedTrackIsTintedAndItsHeaderHighlighted) {
  fx.open(three_tracks());
  // The selection holds a track id: 8 is the second track, drawn as row 1.
  change([](Editor& e) { e.active()->view.selected_track = 8; });
  const ui::UiPalette& palette = fx.h.palette();
  const ui::Hsla canvas = ui::canvas_background(palette.is_dark);
  // The row's tint is this colour at 35 % of its own alpha, laid over the canvas.
  const ui::Hsla soft = palette.primary_subtle;
  // Between the clip box and the separator of row 1, and of row 2.
  EXPECT_TRUE(is(at(900, 144 + 95), blend(soft.with_alpha(soft.a * 0.35f), canvas))) << text_of(at(900, 239));
  // Row 2 starts at 244. The same spot inside it must be bare canvas, so the tint ends with the
  // selected row.
  EXPECT_TRUE(is(at(900, 244 + 95), canvas.to_rgba())) << text_of(at(900, 339));
  EXPECT_EQ(fx.h.style("track-header-1")->box.background.kind, ui::Background::Kind::Solid);
  EXPECT_EQ(fx.h.style("track-header-0")->box.background.kind, ui::Background::Kind::None);
}

TEST_F(TracksAreaView, MarkerLinePlayheadClipBodyAndMeters) {
  document::DocumentTab tab = three_tracks();
  auto& session = std::get<session::Session>(tab.history.steps[0].document.body);
  // Six seconds is past the clip's end, so the marker's line is not mixed with the clip's colours.
  session.markers.push_back({"Cue", kRate * 6, 0, ""});
  // A clip of no length on the third track draws nothing.
  session.tracks.edit(2).clips.push_back(testing::media_clip(30, kRate * 2, 0));
  fx.open(std::move(tab));
  // Whole pixels: 400 frames a pixel from the start.
  fx.run([](Editor& e, EditorContext& cx) {
    // The scale is set after opening because the first fit chooses its own, which would give
    // fractional positions.
    e.active()->frames_per_pixel = 400;
    e.set_play_position(kRate * 3, false, cx);
    // Levels are keyed by track id, so 7 and 8 feed the meters of rows 0 and 1.
    e.play.track_levels[7] = 0.5f;
    e.play.track_levels[8] = 1.0f;
    cx.notify();
  });
  const ui::UiPalette& palette = fx.h.palette();
  const ui::Hsla canvas = ui::canvas_background(palette.is_dark);
  // 288,000 frames at 400 a pixel are 720 px, plus 232 for the headers. The pixel checks below
  // rely on this whole number, so a mismatch ends the test here.
  ASSERT_FLOAT_EQ(x_of(kRate * 6), 952);
  // A height of 400 is below the last row, which ends at 344, so the line is seen against plain
  // canvas.
  EXPECT_TRUE(is(at(952, 400), ui::rgb(0xf2711c).to_rgba())) << text_of(at(952, 400));
  // The next pixel is canvas again: the line is exactly one pixel wide on this side.
  EXPECT_TRUE(is(at(953, 400), canvas.to_rgba())) << text_of(at(953, 400));
  // The playhead's 2 px from x - 0.5 cover its own pixel whole and half of each neighbour.
  ASSERT_FLOAT_EQ(x_of(kRate * 3), 592);
  // Three seconds are 360 px, plus 232: the playhead stands at 592.
  EXPECT_TRUE(is(at(592, 400), palette.primary.to_rgba())) << text_of(at(592, 400));
  EXPECT_TRUE(is(at(593, 400), blend(palette.primary.with_alpha(0.5f), canvas), 3)) << text_of(at(593, 400));
  EXPECT_TRUE(is(at(595, 400), canvas.to_rgba())) << text_of(at(595, 400));
  // The clip's body between its strip and its waveform: teal at 18 % over the row.
  const ui::Hsla teal = ui::accent_color(6);
  // Pixel 400 is frame 67,200, or 1.4 s, inside the clip. The height is 20 px into the first row.
  EXPECT_TRUE(is(at(400, 44 + 20), blend(teal.with_alpha(0.18f), canvas))) << text_of(at(400, 64));
  // The empty clip would stand at 472, halfway down the third row.
  EXPECT_TRUE(is(at(x_of(kRate * 2), 244 + 50), canvas.to_rgba())) << text_of(at(x_of(kRate * 2), 294));
  // The meters: 0.5 in green, 1.0 in the recording colour, near their bottom.
  const ui::Bounds first = fx.h.bounds("track-meter-0");
  const ui::Bounds second = fx.h.bounds("track-meter-1");
  const auto meter_pixel = [&](ui::Bounds b) {
    // Four pixels above the bottom is low enough for the half-full meter to be lit there too.
    return fx.h.pixel(static_cast<int>(b.origin.x + 2), static_cast<int>(b.origin.y + b.size.height - 4));
  };
  EXPECT_TRUE(is(meter_pixel(first), ui::rgb(0x22a55a).to_rgba())) << text_of(meter_pixel(first));
  EXPECT_TRUE(is(meter_pixel(second), palette.danger.to_rgba())) << text_of(meter_pixel(second));
}

TEST_F(TracksAreaView, ABusyMediaCacheDrawsClipsWithoutWaveformsUntilItIsFree) {
  document::DocumentTab tab = three_tracks();
  // A second owner of the cache, kept because the tab itself is moved into the editor below.
  const std::shared_ptr<audio::MediaCache> cache = tab.media_cache;
  {
    // Holds the cache for this block only. The tab has to be opened inside it, so that its first
    // drawing finds the cache busy.
    testing::CacheHeldElsewhere held(cache);
    fx.open(std::move(tab));
    EXPECT_TRUE(fx.read().tile_cache.entries.empty());
    // The retry is remembered by tab id, which is how the area knows to draw again without any
    // user action.
    EXPECT_TRUE(fx.read().cache_retry_pending.contains(fx.tab(0).id));
  }
  // The hold has ended by now, so the retry that falls due in these 100 ms can read the media and
  // build the tiles.
  fx.h.advance(std::chrono::milliseconds(100));
  fx.settle();
  EXPECT_FALSE(fx.read().tile_cache.entries.empty());
  EXPECT_TRUE(fx.read().cache_retry_pending.empty());
}

TEST_F(TracksAreaView, LanesWhoseInsertWentAreDroppedAtTheNextRender) {
  document::DocumentTab tab = three_tracks();
  auto& session = std::get<session::Session>(tab.history.steps[0].document.body);
  session::Insert compressor{session::Effect::with_defaults(session::EffectKind::Compressor), true, {}};
  // Two equal compressors, so that a lane must say which of them it means.
  session.tracks.edit(0).inserts = {compressor, compressor};
  const std::vector<document::AutomationLane> offered = document::automation_lanes(session.tracks[0].inserts);
  // Guards the index used on the next line.
  ASSERT_GT(offered.size(), 3u);
  const document::AutomationLane first = offered[2];
  document::AutomationLane second = first;
  // The same parameter on the second compressor, since occurrences count from 0.
  second.occurrence = 1;
  tab.automation_lanes = {{7, second}, {8, document::AutomationLane::pan()}, {99, document::AutomationLane::volume()}};
  fx.open(std::move(tab));
  // The lane of a gone track is dropped; the others stay.
  EXPECT_EQ(fx.tab(0).automation_lanes.size(), 2u);
  // An open lane adds 56 px to a 100 px row. Both rows above have one, so the third starts at 44 +
  // 156 + 156 = 356.
  EXPECT_EQ(fx.h.bounds("track-header-2").origin.y, area().origin.y + 44 + 156 + 156);
  change([&](Editor& e) {
    document::Document next = e.active()->document();
    std::get<session::Session>(next.body).tracks.edit(0).inserts.erase(
        std::get<session::Session>(next.body).tracks.edit(0).inserts.begin());
    // The document is edited as a copy and put back into the same step, so the history doesn't
    // grow.
    e.active()->history.steps[0].document = std::move(next);
  });
  // One compressor is left and it is occurrence 0, so the lane for occurrence 1 has nothing to
  // show. The balance lane of track 8 needs no insert and stays.
  EXPECT_FALSE(fx.tab(0).automation_lanes.contains(7));
  EXPECT_TRUE(fx.tab(0).automation_lanes.contains(8));
}

}  // namespace
}  // namespace sound_app::editor
