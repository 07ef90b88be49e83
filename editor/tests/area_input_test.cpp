// The document areas' pointer input: presses in the wave and tracks areas, the clip hit test,
// and the wheel and pinch zoom, on a real editor in the harness's window.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "editor/actions/editor_area_input.h"
#include "editor/area/tracks_geometry.h"
#include "editor/area/wave_geometry.h"
#include "editor/editor.h"
#include "editor/tests/editor_doubles.h"
#include "prefs/preferences_update.h"
#include "ui/test/input.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;

constexpr ui::Modifiers kPlain{};
constexpr ui::Modifiers kCommand{.command = true};
constexpr ui::Modifiers kShift{.shift = true};
constexpr ui::Modifiers kControl{.control = true};
constexpr ui::Modifiers kAlt{.alt = true};

// A file tab already fitted: frame = x × frames per pixel from the view start.
document::DocumentTab fitted_file(std::size_t frames, double frames_per_px, std::uint32_t rate = 48000) {
  // Marked fitted so that the first layout leaves this zoom alone. The rate matters to the
  // spectrogram, whose top is half of it.
  document::DocumentTab tab = testing::file_tab(frames, "a.wav", false, std::nullopt, rate);
  tab.view_fitted = true;
  tab.frames_per_pixel = frames_per_px;
  return tab;
}

// Sends input to the area's handlers at points given relative to the area, which window_point
// turns into window coordinates. A test opens a file, whose area is painted, or a session, whose
// bounds are put in by hand, then sets the view or selection it starts from, sends presses, wheel
// turns or pinches, and reads tab 0 and the armed drag.
class AreaInputTest : public ::testing::Test {
 protected:
  AreaInputTest() : fx({.size = {1200, 600}}) {
    // The editor reaches its area handlers through this pointer, which a press sent through the
    // window depends on; the helpers below call the handlers directly.
    fx.update([](Editor& e, EditorContext&) { e.area_input = &editor_area_input(); });
  }

  void open_file(document::DocumentTab tab) {
    fx.open(std::move(tab));
    // Refreshing and settling lets the canvas paint, which records the area's bounds; window_point
    // dereferences them.
    fx.h.app().refresh_windows();
    fx.settle();
  }
  // A session has no canvas of its own here: the area's bounds are put in place.
  void open_session(document::DocumentTab tab, ui::Bounds area = {{100, 50}, {1000, 500}}) {
    // The drawn area's first fit picks a zoom of its own: the tab's is put back.
    const double start = tab.view_start;
    const double frames_per_px = tab.frames_per_pixel;
    fx.open(std::move(tab));
    fx.update([&](Editor& e, EditorContext&) {
      *e.area_bounds = area;
      document::DocumentTab& opened = *e.active();
      opened.view_fitted = true;
      opened.view_start = start;
      opened.frames_per_pixel = frames_per_px;
      // What a layout would have worked out: the timeline is the area without the track headers,
      // 1000 − 232 = 768 px by default.
      opened.view_width = area.size.width - kTrackHeaderWidth;
    });
  }
  ui::Point window_point(ui::Point local) {
    const ui::Bounds a = **fx.read().area_bounds;
    return {a.left() + local.x, a.top() + local.y};
  }
  ui::MouseDownEvent press(ui::Point local, int clicks, ui::Modifiers keys) {
    return ui::MouseDownEvent{ui::MouseButton::Left, window_point(local), keys, clicks};
  }
  void wave_down(ui::Point local, int clicks = 1, ui::Modifiers keys = kPlain) {
    const ui::MouseDownEvent event = press(local, clicks, keys);
    fx.update([&](Editor& e, EditorContext& cx) { editor_area_input().on_wave_mouse_down(e, event, cx); });
  }
  void tracks_down(ui::Point local, int clicks = 1, ui::Modifiers keys = kPlain) {
    const ui::MouseDownEvent event = press(local, clicks, keys);
    fx.update([&](Editor& e, EditorContext& cx) { editor_area_input().on_tracks_mouse_down(e, event, cx); });
  }
  void wheel(ui::Point local, ui::ScrollDelta delta, ui::Modifiers keys = kPlain) {
    const ui::ScrollWheelEvent event{window_point(local), keys, delta};
    fx.update([&](Editor& e, EditorContext& cx) { editor_area_input().on_scroll_wheel(e, event, cx); });
  }
  void pinch(ui::Point local, float delta) {
    const ui::PinchEvent event{window_point(local), kPlain, delta};
    fx.update([&](Editor& e, EditorContext& cx) { editor_area_input().on_pinch_zoom(e, event, cx); });
  }
  // Written straight into the tab, without the limits that scrolling and zooming apply, so the
  // values stand as given.
  void set_view(double start, double frames_per_px) {
    fx.update([&](Editor& e, EditorContext&) {
      e.active()->view_start = start;
      e.active()->frames_per_pixel = frames_per_px;
    });
  }
  void set_selection(document::ViewState view) {
    fx.update([&](Editor& e, EditorContext& cx) { e.set_selection(std::move(view), cx); });
  }
  const document::DocumentTab& tab() { return fx.tab(0); }
  document::DragMode drag() { return fx.read().drag_mode; }

  EditorFixture fx;
};

// --- The wave area ----------------------------------------------------------------------------

TEST_F(AreaInputTest, TheRealEditorsPressInTheLanesPlacesTheCursorAndArmsARangeDrag) {
  open_file(fitted_file(48000, 10.0));
  const float lane_y = kLanesTop + 40;
  // This press goes in through the window, so it also shows that the editor hands a press in the
  // lanes to the handler.
  ui::test::mouse_down(fx.h, window_point({200, lane_y}));
  EXPECT_EQ(tab().view.start, 2000u);
  EXPECT_EQ(tab().view.end, 2000u);
  EXPECT_EQ(drag(), kDragRange);
  ASSERT_TRUE(std::holds_alternative<RangeDrag>(fx.read().drag_payload));
  EXPECT_EQ(std::get<RangeDrag>(fx.read().drag_payload).anchor, 2000u);
  // The drag then stretches the selection from that anchor.
  const ui::MouseMoveEvent move{window_point({300, lane_y}), {}, ui::MouseButton::Left};
  fx.update([&](Editor& e, EditorContext& cx) { e.drag_in_area(move, cx); });
  ui::test::mouse_up(fx.h, window_point({300, lane_y}));
  EXPECT_EQ(drag(), document::kNoDrag);
  EXPECT_EQ(tab().view.start, 2000u);
  EXPECT_EQ(tab().view.end, 3000u);
}

TEST_F(AreaInputTest, TheOverviewBandAndTheRulerMoveTheViewAndThePlayPosition) {
  open_file(fitted_file(480000, 10.0));
  set_view(100000, 10.0);
  // The overview ends and the ruler begins at y 36, so this press and the next, 0.1 px apart, land
  // in different bands.
  wave_down({500, 35.9f});
  EXPECT_EQ(drag(), kDragOverview);
  // Read from the tab because the layout decides it. The press picks frame 500 / width × 480000 as
  // the centre, and half a view, width × 10 / 2 frames, comes off to give the left edge.
  const double width = tab().view_width;
  // Centred on the same share of the file as x is of the view.
  EXPECT_DOUBLE_EQ(tab().view_start, 500 / width * 480000 - width * 10 * 0.5);
  const double overview_start = tab().view_start;
  wave_down({500, 36});
  EXPECT_EQ(drag(), kDragPlayPosition);
  // 500 px × 10 frames into the view that the overview press had just set, not into the one from
  // set_view.
  EXPECT_EQ(fx.read().play.play_position, static_cast<std::uint64_t>(overview_start + 5000));
  EXPECT_EQ(tab().view.start, 0u);  // the selection stays
}

TEST_F(AreaInputTest, APressPastTheEndOfTheFileStopsAtItsLength) {
  open_file(fitted_file(4800, 10.0));
  // x 900 is frame 9000, past the file's 4800, so the cursor is held at the end.
  wave_down({900, kLanesTop + 10});
  EXPECT_EQ(tab().view.start, 4800u);
  EXPECT_EQ(tab().view.end, 4800u);
}

TEST_F(AreaInputTest, CommandStretchesTheSelectionFromItsFartherEnd) {
  struct Case {
    float x;  // frame = 10 × x
    document::ViewState before;
    std::uint64_t start, end, anchor;
  };
  // The middle of 1000 to 5000 is 3000. The end farther from the press becomes the anchor, which a
  // following drag keeps fixed; at an exact tie it is the start. With nothing selected there are
  // no ends to choose from, and the press places a cursor.
  const std::vector<Case> cases = {
      {200, document::plain_view(1000, 5000), 2000, 5000, 5000},  // below the middle: from the end
      {400, document::plain_view(1000, 5000), 1000, 4000, 1000},  // above it: from the start
      {300, document::plain_view(1000, 5000), 1000, 3000, 1000},  // at the middle: from the start
      {700, document::plain_view(1000, 5000), 1000, 7000, 1000},
      {200, document::plain_view(4000, 4000), 2000, 2000, 2000},  // an empty selection: a plain press
  };
  open_file(fitted_file(48000, 10.0));
  for (const Case& c : cases) {
    document::ViewState before = c.before;
    // Each case begins with a band, so that the last check can tell a stretch, which keeps it,
    // from a plain press, which drops it.
    before.band = std::pair{100.0f, 200.0f};
    set_selection(before);
    wave_down({c.x, kLanesTop + 10}, 1, kCommand);
    EXPECT_EQ(tab().view.start, c.start) << c.x;
    EXPECT_EQ(tab().view.end, c.end) << c.x;
    EXPECT_EQ(std::get<RangeDrag>(fx.read().drag_payload).anchor, c.anchor) << c.x;
    EXPECT_EQ(tab().view.band.has_value(), !c.before.selection_empty()) << c.x;  // kept only when stretched
  }
}

TEST_F(AreaInputTest, ADoubleClickSelectsTheWholeFileAndArmsNoDrag) {
  open_file(fitted_file(48000, 10.0));
  // The extra fields are there to be cleared: the comparison with a plain view would fail if the
  // band, the channel mask or the selected track survived.
  document::ViewState before = document::plain_view(100, 200);
  before.band = std::pair{100.0f, 200.0f};
  before.channel_mask = 1;
  before.selected_track = 3;
  set_selection(before);
  wave_down({200, kLanesTop + 10}, 2);
  EXPECT_EQ(tab().view, document::plain_view(0, 48000));
  EXPECT_EQ(drag(), document::kNoDrag);
}

TEST_F(AreaInputTest, ThePressInTheSpectrogramStartsTheToolsDrawing) {
  ::shell::prefs::update_preferences(fx.h.app(), [](::shell::prefs::Preferences& p) { p.spectrum = true; });
  // A rate of 44100 puts the top of the frequency axis at 22050 Hz.
  open_file(fitted_file(44100, 10.0, 44100));
  const WaveAreaLayout layout = wave_lane_layout((*fx.read().area_bounds)->size.height, 1, true);
  const float middle = layout.spectrogram_top + 0.5f * layout.spectrogram_height;

  wave_down({100, middle});
  EXPECT_EQ(drag(), kDragSpectralBox);
  ASSERT_TRUE(tab().view.band);
  EXPECT_NEAR(tab().view.band->first, 939.0f, 1.0f);  // half way between 40 Hz and 22050 Hz, logarithmically
  // One point has no height yet, so both ends of the band are equal until the drag moves.
  EXPECT_EQ(tab().view.band->first, tab().view.band->second);
  EXPECT_EQ(tab().view.start, 1000u);
  EXPECT_EQ(std::get<SpectralBoxDrag>(fx.read().drag_payload).anchor_frame, 1000u);
  wave_down({100, layout.spectrogram_top + 0.001f});
  ASSERT_TRUE(tab().view.band);
  EXPECT_NEAR(tab().view.band->first, 22050.0f, 1.0f);

  fx.update([](Editor& e, EditorContext&) { e.spectral_tool = SpectralTool::Paint; });
  wave_down({100, middle});
  EXPECT_EQ(drag(), kDragSpectralStroke);
  ASSERT_TRUE(tab().view.spectral);
  const auto& stroke = std::get<dsp::SpectralStroke>(tab().view.spectral->shape);
  EXPECT_EQ(stroke.points, (std::vector<dsp::SpectralPoint>{{1000, 0.5f}}));
  // The brush reaches 12 px: 12 × 10 = 120 frames to each side, and the same 12 px as a share of
  // the spectrogram's height. The range fitted to it is 1000 ± 120.
  EXPECT_DOUBLE_EQ(stroke.radius, 120.0);
  EXPECT_FLOAT_EQ(stroke.width, 12.0f / layout.spectrogram_height);
  EXPECT_EQ(tab().view.start, 880u);  // fitted around the brush
  EXPECT_EQ(tab().view.end, 1120u);

  fx.update([](Editor& e, EditorContext&) { e.spectral_tool = SpectralTool::Outline; });
  wave_down({100, middle});
  const auto& polygon = std::get<dsp::SpectralPolygon>(tab().view.spectral->shape);
  EXPECT_EQ(polygon.points, (std::vector<dsp::SpectralPoint>{{1000, 0.5f}}));
  // The payload keeps the point in the area's own coordinates; a following move measures from it
  // how far the pointer has gone.
  EXPECT_EQ(std::get<SpectralStrokeDrag>(fx.read().drag_payload).last.y, middle);
}

TEST_F(AreaInputTest, APressDoesNothingButFocusWithoutBoundsOrForASession) {
  fx.open(testing::session_tab(1));
  fx.update([](Editor& e, EditorContext& cx) {
    *e.area_bounds = ui::Bounds{{0, 0}, {800, 400}};
    editor_area_input().on_wave_mouse_down(e, ui::MouseDownEvent{ui::MouseButton::Left, {300, 200}, {}, 1}, cx);
  });
  // The wave handler was given a session, which has no lanes to select in, so it arms no drag and
  // leaves the view as it was.
  EXPECT_EQ(drag(), document::kNoDrag);
  EXPECT_EQ(tab().view, document::ViewState{});
}

// --- Zoom and scroll ----------------------------------------------------------------------------

TEST_F(AreaInputTest, APinchZoomsAboutThePointerWithinTheLimits) {
  open_file(fitted_file(480000, 10.0));
  set_view(10000, 10.0);
  pinch({200, 100}, 1.0f);  // twice as large: half the frames per pixel
  EXPECT_DOUBLE_EQ(tab().frames_per_pixel, 5.0);
  EXPECT_DOUBLE_EQ(tab().view_start, 11000.0);  // frame 12000 stays at x 200
  // Twenty more halvings would go far past the limit, which holds at 32 px per frame.
  for (int i = 0; i < 20; ++i) pinch({200, 100}, 1.0f);
  EXPECT_DOUBLE_EQ(tab().frames_per_pixel, 1.0 / 32);
  // −0.5 scales by one half, so a pinch doubles the frames per pixel, until the file fills just
  // two thirds of the width.
  for (int i = 0; i < 40; ++i) pinch({200, 100}, -0.5f);
  const double width = tab().view_width;
  EXPECT_DOUBLE_EQ(tab().frames_per_pixel, 1.5 * 480000 / width);
  EXPECT_GE(tab().view_start, 0.0);
}

TEST_F(AreaInputTest, ZoomingOutStopsAtOneAndAHalfFramesPerPixelForAShortFile) {
  open_file(fitted_file(100, 0.5));
  // 0.5 doubles to 1 and would then reach 2, but stops at 1.5. The limit for long files, 1.5 ×
  // frames / width, would come to far less than 1 for 100 frames, so it is not allowed to fall
  // below 1.5.
  for (int i = 0; i < 10; ++i) pinch({10, 100}, -0.5f);
  EXPECT_DOUBLE_EQ(tab().frames_per_pixel, 1.5);
  EXPECT_DOUBLE_EQ(tab().view_start, 0.0);
}

TEST_F(AreaInputTest, NonFiniteOrNonPositiveZoomsChangeNothing) {
  open_file(fitted_file(480000, 10.0));
  set_view(10000, 10.0);
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A pinch scales by 1 + delta, so −1 gives a scale of zero and −2 a negative one. Neither makes
  // a usable zoom, and a NaN let through would spread into view_start and stay there.
  for (const float delta : {nan, inf, -inf, -1.0f, -2.0f}) pinch({200, 100}, delta);
  for (const float dy : {nan, inf, -inf}) {
    // With Command the wheel takes the zoom path, and the sideways turn after it takes the scroll
    // path; both have to turn the value away.
    wheel({200, 100}, {ui::ScrollDelta::Unit::Pixels, {0, dy}}, kCommand);
    wheel({200, 100}, {ui::ScrollDelta::Unit::Pixels, {dy, 0}});
  }
  EXPECT_DOUBLE_EQ(tab().frames_per_pixel, 10.0);
  EXPECT_DOUBLE_EQ(tab().view_start, 10000.0);
}

TEST_F(AreaInputTest, TheWheelZoomsWithAModifierAndScrollsWithout) {
  struct Case {
    const char* name;
    ui::ScrollDelta delta;
    ui::Modifiers keys;
    double frames_per_px, view_start;
  };
  // 100 px of wheel zoom by a factor of e, and a line counts as 24 px: −2 lines scroll by 48 × 10
  // = 480 frames, and one line with Alt zooms by exp(0.24). A zoom keeps the frame under x 200,
  // here 102000, so the new start is 102000 − 200 × the new frames per pixel.
  const double e = std::exp(1.0);
  const std::vector<Case> cases = {
      {"plain vertical", {ui::ScrollDelta::Unit::Pixels, {0, 100}}, kPlain, 10.0, 100000.0},
      {"horizontal", {ui::ScrollDelta::Unit::Pixels, {50, 0}}, kPlain, 10.0, 99500.0},
      {"shift vertical", {ui::ScrollDelta::Unit::Pixels, {0, 50}}, kShift, 10.0, 99500.0},
      {"lines", {ui::ScrollDelta::Unit::Lines, {-2, 0}}, kPlain, 10.0, 100480.0},
      {"command", {ui::ScrollDelta::Unit::Pixels, {0, 100}}, kCommand, 10.0 / e, 100000.0 + 200 * (10.0 - 10.0 / e)},
      {"control", {ui::ScrollDelta::Unit::Pixels, {0, -100}}, kControl, 10.0 * e, 100000.0 + 200 * (10.0 - 10.0 * e)},
      {"alt", {ui::ScrollDelta::Unit::Lines, {0, 1}}, kAlt, 10.0 / std::exp(0.24),
       100000.0 + 200 * (10.0 - 10.0 / std::exp(0.24))},
  };
  // Long enough that neither the zoom limit nor the end of the file comes into play.
  open_file(fitted_file(4800000, 10.0));
  for (const Case& c : cases) {
    // Each case starts over from the same view, or its numbers would build on those of the case
    // before.
    set_view(100000, 10.0);
    wheel({200, 100}, c.delta, c.keys);
    EXPECT_NEAR(tab().frames_per_pixel, c.frames_per_px, 1e-9) << c.name;
    EXPECT_NEAR(tab().view_start, c.view_start, 1e-6) << c.name;
  }
}

TEST_F(AreaInputTest, ScrollingNeverGoesBeforeTheStartNorPastHalfAViewAfterTheEnd) {
  open_file(fitted_file(48000, 10.0));
  set_view(1000, 10.0);
  // 500 px × 10 is 5000 frames back from 1000, so the view stops at 0. In the other direction the
  // limit leaves the file's end in the middle of the view.
  wheel({200, 100}, {ui::ScrollDelta::Unit::Pixels, {500, 0}});
  EXPECT_DOUBLE_EQ(tab().view_start, 0.0);
  wheel({200, 100}, {ui::ScrollDelta::Unit::Pixels, {-100000, 0}});
  EXPECT_DOUBLE_EQ(tab().view_start, 48000 - 0.5 * tab().view_width * 10.0);
}

TEST_F(AreaInputTest, TheWheelScrollsASessionsRowsVerticallyAndItsTimelineOtherwise) {
  open_session(testing::session_of_clips({{testing::media_clip(1, 0, 480000)}}));
  set_view(1000, 10.0);
  // The rows scroll against the sign of the delta: −30 moves them by +30, and the +100 after it
  // would give −70 and stops at 0.
  wheel({400, 100}, {ui::ScrollDelta::Unit::Pixels, {0, -30}});
  EXPECT_FLOAT_EQ(tab().track_scroll, 30.0f);
  wheel({400, 100}, {ui::ScrollDelta::Unit::Pixels, {0, 100}});
  EXPECT_FLOAT_EQ(tab().track_scroll, 0.0f);
  // Shift sends the vertical delta to the timeline: 10 px × 10 frames back from 1000 is 900.
  wheel({400, 100}, {ui::ScrollDelta::Unit::Pixels, {0, 10}}, kShift);
  EXPECT_DOUBLE_EQ(tab().view_start, 900.0);
  // A zoom anchors past the track headers.
  wheel({232 + 100, 100}, {ui::ScrollDelta::Unit::Pixels, {0, 100 * std::log(2.0f)}}, kCommand);
  EXPECT_NEAR(tab().frames_per_pixel, 5.0, 1e-5);
  EXPECT_NEAR(tab().view_start, 900 + 100 * 5.0, 1e-3);
}

TEST_F(AreaInputTest, ZoomBeforeTheFirstLayoutAnchorsAtTheMiddleOfTheView) {
  fx.open(testing::session_of_clips({{testing::media_clip(1, 0, 480000)}}));
  fx.update([](Editor& e, EditorContext&) {
    e.area_bounds->reset();
    e.active()->view_start = 10000;
    e.active()->frames_per_pixel = 10;
    e.active()->view_width = 800;
  });
  // Without bounds the pointer cannot be placed within the area, so (5, 5) has no effect. The
  // middle of the view, 400 px, is frame 14000, and 14000 − 400 × 5 = 12000.
  fx.update([](Editor& e, EditorContext& cx) { editor_area_input().on_pinch_zoom(e, ui::PinchEvent{{5, 5}, {}, 1.0f}, cx); });
  EXPECT_DOUBLE_EQ(tab().frames_per_pixel, 5.0);
  EXPECT_DOUBLE_EQ(tab().view_start, 12000.0);
}

// --- The tracks area ----------------------------------------------------------------------------

// Clip 1 spans x 332 … 532 and clip 2, later in the list, 432 … 632 of row 0 at 100 frames per
// pixel; row 1 holds clip 3 with a 2000-frame fade-in.
document::DocumentTab overlapping_clips() {
  session::Clip faded = testing::media_clip(3, 10000, 20000);
  // 20 px at 100 frames per pixel, which puts the fade's handle clear of the strip that belongs to
  // the left edge.
  faded.fade_in.length = 2000;
  faded.gain_db = -3.0f;
  document::DocumentTab tab = testing::session_of_clips(
      {{testing::media_clip(1, 10000, 20000), testing::media_clip(2, 20000, 20000)}, {faded}});
  tab.frames_per_pixel = 100;
  return tab;
}

TEST_F(AreaInputTest, TheClipHitTestFindsTheLaterClipAndThePartUnderThePointer) {
  struct Case {
    float x, y;  // local; row 0's clip band is y 52 … 136, row 1's 152 … 236
    std::optional<ClipHit> hit;
  };
  using enum ClipPart;
  // An edge is 7 px wide, measured inwards: 338.9 is 6.9 from clip 1's start at 332, and 339 is
  // already the body. A fade handle answers within 10 px of where the fade ends, in the top 10 px
  // of the clip, which is y 152 to 162 in row 1; clip 3's fade-in ends at x 352.
  const std::vector<Case> cases = {
      {400, 100, ClipHit{1, 0, Body}},
      {338.9f, 100, ClipHit{1, 0, LeftEdge}},
      {339, 100, ClipHit{1, 0, Body}},
      {332, 100, ClipHit{1, 0, LeftEdge}},
      {331.9f, 100, std::nullopt},
      {450, 100, ClipHit{2, 0, Body}},  // the overlap belongs to the later clip
      {625.1f, 100, ClipHit{2, 0, RightEdge}},
      {625, 100, ClipHit{2, 0, Body}},
      {400, 51.9f, std::nullopt},  // above the band
      {400, 52, ClipHit{1, 0, Body}},
      {400, 135.9f, ClipHit{1, 0, Body}},
      {400, 136, std::nullopt},  // below it
      {335, 161.9f, ClipHit{3, 1, LeftEdge}},  // the handle, 20 px in, is 17 px away
      {345, 161.9f, ClipHit{3, 1, FadeIn}},    // within 10 px of the handle it wins over the edge
      {345, 162, ClipHit{3, 1, Body}},         // below the handles' band
      {365, 161.9f, ClipHit{3, 1, Body}},
      {522.1f, 161.9f, ClipHit{3, 1, FadeOut}},  // no fade-out: its handle sits on the right edge
      {400, 260, std::nullopt},                  // no row there
  };
  open_session(overlapping_clips());
  for (const Case& c : cases) {
    EXPECT_EQ(fx.read().clip_at_point(c.x, c.y), c.hit) << c.x << ", " << c.y;
  }
  // One row height of scroll: y 100 now shows what was at 200, in the second row.
  fx.update([](Editor& e, EditorContext&) { e.active()->track_scroll = 100; });
  EXPECT_EQ(fx.read().clip_at_point(400, 100), (ClipHit{3, 1, ClipPart::Body}));
}

TEST_F(AreaInputTest, APressOverTheHeadersOnlyFocusesAndTheTimelineStartsAtTheirEdge) {
  open_session(overlapping_clips());
  // A view that starts at 5000 lets the checks tell its first frame, at x 232, from frame 0.
  set_view(5000, 100);
  tracks_down({231.9f, 240});
  EXPECT_EQ(drag(), document::kNoDrag);
  EXPECT_EQ(tab().view, document::ViewState{});
  // y 240 is in row 1, which spans 144 to 244, but below the band of its clip, so the press lands
  // on empty space and selects track 8, that row's id.
  tracks_down({232, 240});
  EXPECT_EQ(drag(), kDragPlayPosition);
  EXPECT_EQ(tab().view.start, 5000u);
  EXPECT_EQ(tab().view.selected_track, 8u);
  EXPECT_EQ(fx.read().play.play_position, 5000u);
}

TEST_F(AreaInputTest, ThePressGrabsTheClipByThePartUnderThePointer) {
  struct Case {
    float x, y;
    ui::Modifiers keys;
    document::DragMode mode;
  };
  // The parts are those of the hit test; Shift turns a press on the body into a gain drag.
  const std::vector<Case> cases = {
      {338.9f, 100, kPlain, kDragClipStart}, {339, 100, kPlain, kDragClipMove}, {339, 100, kShift, kDragClipGain},
      {626, 100, kPlain, kDragClipEnd},     {345, 160, kPlain, kDragFadeIn},   {522.1f, 160, kPlain, kDragFadeOut},
  };
  open_session(overlapping_clips());
  for (const Case& c : cases) {
    tracks_down({c.x, c.y}, 1, c.keys);
    EXPECT_EQ(drag(), c.mode) << c.x << ", " << c.y;
    // Ends the drag before the next press, so that the mode checked comes from that press. With no
    // move in between, the clips stay where they are.
    fx.update([](Editor& e, EditorContext& cx) { e.end_area_drag(cx); });
  }
  tracks_down({400, 100});
  const auto move = std::get<ClipMoveDrag>(fx.read().drag_payload);
  EXPECT_EQ(move.clip_id, 1u);
  // A move subtracts this from the pointer's frame, which keeps the grabbed point under the
  // pointer instead of making the clip's start jump to it.
  EXPECT_EQ(move.offset, 6800);  // frame 16800 − start 10000
  EXPECT_FALSE(move.moved);
  tracks_down({400, 200}, 1, kShift);
  const auto gain = std::get<ClipGainDrag>(fx.read().drag_payload);
  EXPECT_EQ(gain.clip_id, 3u);
  EXPECT_FLOAT_EQ(gain.start_y, 200.0f);
  // The drag counts from the clip's gain at the press, so a clip already at −3 dB does not jump to
  // 0 first.
  EXPECT_FLOAT_EQ(gain.start_gain_db, -3.0f);
  EXPECT_EQ(gain.row, 1u);
}

TEST_F(AreaInputTest, CommandAddsAClipAndAPlainPressKeepsASelectedGroup) {
  open_session(overlapping_clips());
  tracks_down({400, 100});
  EXPECT_EQ(tab().view.selected_clips, (std::vector<std::uint64_t>{1}));
  // The pressed clip's track is selected with it. session_of_clips gives row 0 the id 7 and row 1
  // the id 8.
  EXPECT_EQ(tab().view.selected_track, 7u);
  tracks_down({400, 200}, 1, kCommand);
  EXPECT_EQ(tab().view.selected_clips, (std::vector<std::uint64_t>{1, 3}));
  EXPECT_EQ(tab().view.selected_track, 8u);
  tracks_down({400, 100}, 1, kCommand);  // already selected: kept, never removed
  EXPECT_EQ(tab().view.selected_clips, (std::vector<std::uint64_t>{1, 3}));
  tracks_down({400, 200});  // one of the group: the group stays for the drag
  EXPECT_EQ(tab().view.selected_clips, (std::vector<std::uint64_t>{1, 3}));
  // x 600 is past clip 1's end at 532, so clip 2 is hit; it is not in the group, and the group
  // gives way to it.
  tracks_down({600, 100});  // another clip alone
  EXPECT_EQ(tab().view.selected_clips, (std::vector<std::uint64_t>{2}));
}

TEST_F(AreaInputTest, ADoubleClickOnAClipSelectsItAndOpensItsFileInsteadOfDragging) {
  open_session(overlapping_clips());
  tracks_down({400, 100}, 2);
  EXPECT_EQ(tab().view.selected_clips, (std::vector<std::uint64_t>{1}));
  EXPECT_EQ(drag(), document::kNoDrag);
  // The clip's file is nowhere to be found.
  ASSERT_EQ(fx.notices.shown.size(), 1u);
  EXPECT_TRUE(fx.notices.shown[0].error);
  EXPECT_EQ(fx.notices.shown[0].message, "File missing");
  // The file could not be opened, so no tab joined the session's.
  EXPECT_EQ(fx.read().tabs.size(), 1u);
}

TEST_F(AreaInputTest, APressOnEmptyTrackSpacePlacesTheCursorAndSelectsTheRow) {
  open_session(overlapping_clips());
  // Selected clips and a channel mask are set beforehand, because the press has to clear the first
  // and keep the second.
  set_selection([] {
    document::ViewState view;
    view.selected_clips = {1, 2};
    view.channel_mask = 1;
    return view;
  }());
  // x 300 is 68 px past the headers, frame 6800, left of clip 3's start at 10000.
  tracks_down({300, 200});
  EXPECT_TRUE(tab().view.selected_clips.empty());
  EXPECT_EQ(tab().view.selected_track, 8u);
  EXPECT_EQ(tab().view.start, 6800u);
  EXPECT_EQ(tab().view.end, 6800u);
  EXPECT_EQ(tab().view.channel_mask, 1u);
  EXPECT_EQ(drag(), kDragPlayPosition);
  tracks_down({800, 400});  // below the last row
  EXPECT_FALSE(tab().view.selected_track);
  EXPECT_EQ(tab().view.start, 56800u);
  // y 20 is within the ruler's 44 px. (400 − 232) × 100 = 16800 goes to the play position, while
  // the cursor stays at the 56800 of the press before.
  tracks_down({400, 20});  // the ruler seeks and keeps the selection
  EXPECT_EQ(drag(), kDragPlayPosition);
  EXPECT_EQ(fx.read().play.play_position, 16800u);
  EXPECT_EQ(tab().view.start, 56800u);
}

TEST_F(AreaInputTest, ATracksPressDoesNothingOnAFileOrBeforeTheFirstLayout) {
  open_file(fitted_file(48000, 10.0));
  tracks_down({400, 100});
  EXPECT_EQ(drag(), document::kNoDrag);
  EXPECT_EQ(tab().view, document::ViewState{});
  fx.update([](Editor& e, EditorContext& cx) {
    // Leaves index 0 to the session opened next, since tab() reads the first tab.
    e.close_tab(0, cx);
  });
  open_session(overlapping_clips());
  fx.update([](Editor& e, EditorContext& cx) {
    // Taken away after open_session has put them in place. With them, the press below would be at
    // local (400, 100) and grab clip 1, so the missing bounds are what stops it.
    e.area_bounds->reset();
    editor_area_input().on_tracks_mouse_down(e, ui::MouseDownEvent{ui::MouseButton::Left, {500, 150}, {}, 1}, cx);
  });
  EXPECT_EQ(drag(), document::kNoDrag);
}

}  // namespace
}  // namespace sound_app::editor
