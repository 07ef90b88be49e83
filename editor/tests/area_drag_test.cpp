// The moves and releases of document-area drags, on the editor fixture's fake clock.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "editor/area/area_drag.h"
#include "editor/area/tracks_geometry.h"
#include "editor/area/wave_geometry.h"
#include "editor/editor.h"
#include "editor/tests/editor_doubles.h"
#include "prefs/preferences.h"
#include "prefs/preferences_update.h"

namespace sound_app::editor {
namespace {

using namespace std::chrono_literals;
using document::DocumentTab;
using testing::EditorFixture;
using testing::file_tab;

// Lets distances be worked out by hand: x 50 in a file is frame 5000, and 300 frames are 3 px,
// close enough to snap.
constexpr double kFramesPerPx = 100.0;
constexpr float kTop = 40.0f;  // the area's top in the window

using testing::media_clip;
using testing::session_of_clips;

// Drives a drag without a press: a test opens a tab, arms the drag by hand, moves the pointer
// through drag_in_area and ends it through end_area_drag. What a real press would have done first,
// such as placing the cursor or selecting the clip, has to be set up by the test itself.
struct AreaDragTest : ::testing::Test {
  // Overwrites the tab's own zoom and marks it fitted, so that the first layout doesn't choose
  // another one and the frames worked out from kFramesPerPx hold.
  void open(DocumentTab tab) {
    tab.frames_per_pixel = kFramesPerPx;
    tab.view_fitted = true;
    fx.open(std::move(tab));
    // A file's canvas records its bounds as it paints; a session's area is not drawn here.
    fx.update([](Editor& e, EditorContext&) {
      // Painted bounds are kept; the fixed ones just fill the gap, because area() needs a value to
      // dereference.
      if (!e.area_bounds->has_value()) *e.area_bounds = ui::Bounds{{0, kTop}, {1200, 560}};
    });
  }
  // Nothing checks that the payload belongs to the mode; the test of gone clips uses this to pair
  // a clip move with a RangeDrag.
  void arm(document::DragMode mode, DragPayload payload = {}) {
    fx.update([&](Editor& e, EditorContext&) {
      e.drag_mode = mode;
      e.drag_payload = payload;
    });
  }
  ui::Bounds area() { return **fx.read().area_bounds; }
  // A move to local (x, y) of the area with the given button held.
  void move(float x, float y, std::optional<ui::MouseButton> button = ui::MouseButton::Left, bool command = false) {
    // The event is in window coordinates, so the area's origin is added to the local point.
    ui::MouseMoveEvent event{{x + area().origin.x, y + area().origin.y}, {}, button};
    event.modifiers.command = command;
    fx.run([&](Editor& e, EditorContext& cx) { e.drag_in_area(event, cx); });
  }
  // The local x of a session's frame.
  static float session_x(double frame) { return static_cast<float>(frame / kFramesPerPx) + kTrackHeaderWidth; }
  void release() {
    fx.run([](Editor& e, EditorContext& cx) { e.end_area_drag(cx); });
  }
  void set_snap(bool on) {
    ::shell::prefs::update_preferences(fx.h.app(), [on](::shell::prefs::Preferences& p) { p.snap = on; });
  }
  void set_spectrum(bool on) {
    ::shell::prefs::update_preferences(fx.h.app(), [on](::shell::prefs::Preferences& p) { p.spectrum = on; });
  }
  // Looked up afresh at each call, so that an expectation after a move reads the document the move
  // left. Don't hold a reference from here or from clip_of across a move.
  const session::Session& session() { return *fx.tab(0).session(); }
  const session::Clip& clip_of(std::size_t track, std::size_t index = 0) { return session().tracks[track].clips[index]; }
  // Comparing the whole list, which begins with the "Opened" step, shows both what was recorded
  // and how many moves merged into one step.
  std::vector<std::string> labels() {
    std::vector<std::string> out;
    for (const auto& step : fx.tab(0).history.steps) out.emplace_back(step.label.text());
    return out;
  }
  void set_play(std::uint64_t frame) {
    fx.run([frame](Editor& e, EditorContext& cx) { e.set_play_position(frame, false, cx); });
  }

  EditorFixture fx;
};

TEST_F(AreaDragTest, NoButtonOrOnlyTheRightOneChangesNothing) {
  open(file_tab(48000));
  arm(kDragRange, RangeDrag{100});
  move(50, 100, std::nullopt);
  move(50, 100, ui::MouseButton::Right);
  EXPECT_TRUE(fx.tab(0).view.selection_empty());
  // The two moves before were dropped but left the drag armed: with the left button held it now
  // stretches the selection from anchor 100 to 50 × 100 = 5000.
  move(50, 100);
  EXPECT_EQ(fx.tab(0).view.start, 100u);
  EXPECT_EQ(fx.tab(0).view.end, 5000u);
}

TEST_F(AreaDragTest, AClipSnapsToThePlayPositionUnlessCommandIsHeldOrSnappingIsOff) {
  struct Row {
    const char* name;
    bool snap;
    bool command;
    std::uint64_t start;
  };
  // The pointer at 10300 is 3 px past the play position, and the clip is grabbed at its very
  // start, so it lands on 10000 when it snaps and on 10300 when it does not.
  const Row rows[] = {{"snapping", true, false, 10000}, {"command held", true, true, 10300}, {"off", false, false, 10300}};
  for (const Row& row : rows) {
    open(session_of_clips({{media_clip(1, 0, 5000)}, {media_clip(2, 200000, 1000)}}));
    set_snap(row.snap);
    set_play(10000);
    // Checked first, since a play position that had not been set would fail the snapping row for a
    // reason unrelated to snapping.
    ASSERT_EQ(fx.read().play.play_position, 10000u);
    arm(kDragClipMove, ClipMoveDrag{1, 0, 0, false});
    move(session_x(10300), 10, ui::MouseButton::Left, row.command);
    EXPECT_EQ(clip_of(0).start, row.start) << row.name;
    release();
    // Back to no tabs, so that the next row's open puts its session at index 0, where clip_of
    // looks.
    fx.update([](Editor& e, EditorContext&) {
      e.drop_tab(0);
      e.active_tab.reset();
    });
  }
}

TEST_F(AreaDragTest, AClipWhoseStartDoesNotSnapSnapsByItsEnd) {
  open(session_of_clips({{media_clip(1, 0, 5000)}, {media_clip(2, 20000, 1000)}}));
  set_snap(true);
  arm(kDragClipMove, ClipMoveDrag{1, 0, 0, false});
  // Unsnapped, the clip would span 14700 to 19700. Its start has no edge near, but its end is 300
  // frames short of the other clip's start at 20000, so the whole clip shifts by 300.
  move(session_x(14700), 10);
  EXPECT_EQ(clip_of(0).start, 15000u);
}

TEST_F(AreaDragTest, BackToItsStartAndRowRecordsNothingAndOffTheRowsKeepsTheRow) {
  open(session_of_clips({{media_clip(1, 50000, 5000)}, {}}));
  set_snap(false);
  // Grabbed 1000 frames into the clip.
  arm(kDragClipMove, ClipMoveDrag{1, 1000, 0, false});
  // 51000 less the grab offset of 1000 is 50000, where the clip already is: no step is recorded
  // and moved stays false.
  move(session_x(51000), 10);
  EXPECT_EQ(labels(), std::vector<std::string>{"Opened"});
  EXPECT_FALSE(std::get<ClipMoveDrag>(fx.read().drag_payload).moved);
  // Far below the rows: the row at mouse-down.
  move(session_x(61000), 5000);
  EXPECT_EQ(clip_of(0).start, 60000u);
  EXPECT_TRUE(std::get<ClipMoveDrag>(fx.read().drag_payload).moved);
  // Over the second row.
  move(session_x(61000), kTracksRulerHeight + 150);
  // y 150 below the ruler is in the second row, which spans 100 to 200: the clip leaves the first
  // track's list and joins the second's with the same start.
  EXPECT_TRUE(session().tracks[0].clips.empty());
  EXPECT_EQ(clip_of(1).start, 60000u);
  // Before frame 0.
  move(session_x(0) - 100, kTracksRulerHeight + 150);
  // 100 px left of frame 0 is −10000, and the offset takes off another 1000; the start is held at
  // 0 instead of wrapping round as an unsigned number.
  EXPECT_EQ(clip_of(1).start, 0u);
  // Three moves changed the clip, yet they share one step, so one undo takes back the whole
  // gesture.
  EXPECT_EQ(labels(), (std::vector<std::string>{"Opened", "Move clip"}));
}

TEST_F(AreaDragTest, FadesStopAtTheClipsEndsAndGainFollowsThePointer) {
  open(session_of_clips({{media_clip(1, 10000, 5000)}}));
  struct Row {
    const char* name;
    document::DragMode mode;
    double frame;
    std::uint64_t fade_in;
    std::uint64_t fade_out;
  };
  // The clip spans 10000 to 15000. A fade-in is the pointer's frame less the start, 12500 − 10000
  // = 2500; a fade-out is the end less the pointer's frame; both are held to 0 through 5000. The
  // rows share one clip, so their order matters: the last fade-in row brings its length back to 0,
  // which the fade-out rows then expect.
  const Row rows[] = {
      {"fade in past the end", kDragFadeIn, 30000, 5000, 0},
      {"fade in half way", kDragFadeIn, 12500, 2500, 0},
      {"fade in before the start", kDragFadeIn, 100, 0, 0},
      {"fade out past the end", kDragFadeOut, 30000, 0, 0},
      {"fade out before the start", kDragFadeOut, 100, 0, 5000},
  };
  // There is no release between rows, so the edits fall into the one "Clip fade" step checked at
  // the end.
  for (const Row& row : rows) {
    arm(row.mode, ClipHandleDrag{1, 0});
    move(session_x(row.frame), 10);
    EXPECT_EQ(clip_of(0).fade_in.length, row.fade_in) << row.name;
    EXPECT_EQ(clip_of(0).fade_out.length, row.fade_out) << row.name;
  }
  release();
  // Starts from 0 dB at y 300. 100 px up gives +10 dB, a tenth of a dB per px; 1000 px down would
  // be −100 dB and stops at −60.
  arm(kDragClipGain, ClipGainDrag{1, 300, 0, 0});
  move(300, 200);
  EXPECT_FLOAT_EQ(clip_of(0).gain_db, 10.0f);
  move(300, 1300);
  EXPECT_FLOAT_EQ(clip_of(0).gain_db, -60.0f);
  EXPECT_EQ(labels(), (std::vector<std::string>{"Opened", "Clip fade", "Clip volume"}));
}

TEST_F(AreaDragTest, TrimsSnapToOtherEdgesButNotTheirOwn) {
  open(session_of_clips({{media_clip(1, 10000, 5000), media_clip(2, 20000, 1000)}}));
  set_snap(true);
  arm(kDragClipEnd, ClipHandleDrag{1, 0});
  // 500 frames, or 5 px, short of the second clip's start, so the trimmed end is pulled onto it.
  move(session_x(19500), 10);
  EXPECT_EQ(clip_of(0).start + clip_of(0).length, 20000u);
  arm(kDragClipStart, ClipHandleDrag{1, 0});
  move(session_x(10300), 10);  // its own start, 300 frames away, is no target
  EXPECT_EQ(clip_of(0).start, 10300u);
  EXPECT_EQ(labels().back(), "Trim clip");
}

TEST_F(AreaDragTest, AnAutomationPointTakesTheLanesEndsAndThePointersFrame) {
  DocumentTab tab = session_of_clips({{media_clip(5, 100000, 1000)}});
  // The point goes into the first history step before the tab opens, so that it is there from the
  // start and adds no step of its own.
  std::get<session::Session>(tab.history.steps[0].document.body).tracks.edit(0).strip.volume_automation.points = {
      {1000, 0.0f}};
  open(std::move(tab));
  set_snap(true);
  set_play(4500);  // within reach, but points do not snap
  // The play position is 5 px from the frame the point is dragged to, the distance at which a trim
  // snapped above; if it were elsewhere the test could pass with nothing in reach.
  ASSERT_EQ(fx.read().play.play_position, 4500u);
  const AutomationPointDrag drag{document::AutomationLane::volume(), 7, 0};
  arm(kDragVolumePoint, drag);
  // The lane of row 0 starts at 44 + 100; its values lie from 150 to 194.
  move(session_x(4000), 100);
  const auto points = [&]() -> const auto& { return session().tracks[0].strip.volume_automation.points; };
  EXPECT_EQ(points()[0].at, 4000u);
  // Above the lane the value is held at 12 dB and below it at −60 dB; half way, at y 172, it is
  // (12 − 60) / 2 = −24.
  EXPECT_FLOAT_EQ(points()[0].value, 12.0f);
  move(session_x(4000), 400);
  EXPECT_FLOAT_EQ(points()[0].value, -60.0f);
  move(session_x(4000), 172);
  EXPECT_FLOAT_EQ(points()[0].value, -24.0f);
  EXPECT_EQ(labels().back(), "Volume point");
}

TEST_F(AreaDragTest, AGoneClipOrTrackChangesNothingAndTheReleaseStillEndsTheDrag) {
  open(session_of_clips({{media_clip(1, 10000, 5000)}}));
  // Clip 99, track 99 and marker 5 do not exist, and the last row carries the payload of another
  // kind of drag. The move has to notice this before it edits, and the release still has to reset
  // the mode, or the editor would stay in a drag with nothing to drag.
  for (const auto& [mode, payload] : std::vector<std::pair<document::DragMode, DragPayload>>{
           {kDragClipMove, ClipMoveDrag{99, 0, 0, false}},
           {kDragFadeIn, ClipHandleDrag{99, 0}},
           {kDragFadeOut, ClipHandleDrag{99, 0}},
           {kDragVolumePoint, AutomationPointDrag{document::AutomationLane::volume(), 99, 0}},
           {kDragMarker, MarkerDrag{5, 0}},
           {kDragClipMove, RangeDrag{0}}}) {
    arm(mode, payload);
    move(session_x(30000), 10);
    EXPECT_EQ(labels(), std::vector<std::string>{"Opened"});
    release();
    EXPECT_EQ(fx.read().drag_mode, document::kNoDrag);
  }
}

TEST_F(AreaDragTest, TwoGesturesHalfASecondApartAreTwoSteps) {
  open(session_of_clips({{media_clip(1, 10000, 5000)}}));
  set_snap(false);
  arm(kDragClipMove, ClipMoveDrag{1, 0, 0, false});
  move(session_x(20000), 10);
  release();
  fx.h.advance(500ms);
  arm(kDragClipMove, ClipMoveDrag{1, 0, 0, false});
  move(session_x(30000), 10);
  release();
  EXPECT_EQ(labels(), (std::vector<std::string>{"Opened", "Move clip", "Move clip"}));
  // Within one gesture, moves merge.
  arm(kDragClipMove, ClipMoveDrag{1, 0, 0, false});
  move(session_x(31000), 10);
  fx.h.advance(100ms);
  move(session_x(32000), 10);
  // "Opened", the two moves above and one more. The third gesture began with no time passed since
  // the second's release and still got its own step, while its two moves, 100 ms apart, share one.
  EXPECT_EQ(labels().size(), 4u);
}

TEST_F(AreaDragTest, AMovedClipOnAMusicTrackIsTheMusicLesson) {
  DocumentTab tab = session_of_clips({{media_clip(1, 10000, 5000)}}, session::TrackKind::Music);
  // arm selects nothing, so the selection a press would have made is set here.
  tab.view.selected_clips = {1};
  open(std::move(tab));
  arm(kDragClipMove, ClipMoveDrag{1, 0, 0, false});
  // No move came between, so moved is still false and no lesson is reported.
  release();
  EXPECT_TRUE(fx.shell.lessons.empty());
  arm(kDragClipMove, ClipMoveDrag{1, 0, 0, false});
  move(session_x(40000), 10);
  release();
  EXPECT_EQ(fx.shell.lessons, std::vector<std::string>{"music"});
}

TEST_F(AreaDragTest, ARangeDragStopsAtTheFilesEndsAndAPlainClickMovesThePlayPosition) {
  open(file_tab(48000));
  arm(kDragRange, RangeDrag{1000});
  // x −300 is frame −30000, held to 0. The pointer is left of the anchor, so the anchor becomes
  // the selection's end.
  move(-300, 100);
  EXPECT_EQ(fx.tab(0).view.start, 0u);
  EXPECT_EQ(fx.tab(0).view.end, 1000u);
  move(5000, 100);
  EXPECT_EQ(fx.tab(0).view.start, 1000u);
  EXPECT_EQ(fx.tab(0).view.end, 48000u);
  release();
  EXPECT_EQ(fx.shell.lessons, std::vector<std::string>{"select"});
  EXPECT_EQ(fx.read().drag_mode, document::kNoDrag);

  // An empty selection at 2500, such as a press leaves behind. With nothing selected the release
  // moves the play position there and reports no second "select" lesson.
  fx.update([](Editor& e, EditorContext&) { e.active()->view = document::plain_view(2500, 2500); });
  arm(kDragRange, RangeDrag{2500});
  release();
  EXPECT_EQ(fx.read().play.play_position, 2500u);
  EXPECT_EQ(fx.shell.lessons.size(), 1u);
}

TEST_F(AreaDragTest, AMarkerInAFileStaysWithinTheFile) {
  DocumentTab tab = file_tab(48000);
  // The marker list is shared and const, so the file gets a whole new list instead of an edit in
  // place.
  std::get<document::SoundFile>(tab.history.steps[0].document.body).markers =
      std::make_shared<const std::vector<session::Marker>>(std::vector<session::Marker>{{"a", 1000, 0, ""}});
  open(std::move(tab));
  arm(kDragMarker, MarkerDrag{0, 500});
  const auto start = [&] { return (*fx.tab(0).sound_file()->markers)[0].start; };
  move(30, 100);
  EXPECT_EQ(start(), 2500u);
  move(-30, 100);
  EXPECT_EQ(start(), 0u);
  // The pointer's frame, 90000, is held to 48000 before the grab offset of 500 comes off, so the
  // marker stops at 47500 and not at the file's end.
  move(900, 100);
  EXPECT_EQ(start(), 47500u);
  release();
  EXPECT_FALSE(fx.tab(0).history.last_edit_at);
}

// Spectrum shown, on the area the window lays out.
struct SpectralDragTest : AreaDragTest {
  // The preference is set before the file opens, so that the bounds belong to an area with a
  // spectrogram.
  void SetUp() override {
    set_spectrum(true);
    open(file_tab(480000));
  }
  // Local y of a place in the spectrogram, 0 at its top and 1 at its bottom, taken from
  // wave_lane_layout so that a change in the layout moves the tests along with it.
  float spectrogram_y(float place) {
    const WaveAreaLayout layout = wave_lane_layout(area().size.height, 1, true);
    return layout.spectrogram_top + place * layout.spectrogram_height;
  }
  // A copy, which tests may alter and hand back through set_selection.
  document::ViewState view() { return fx.tab(0).view; }
};

TEST_F(SpectralDragTest, ABoxSpansTheFramesAndTheBand) {
  arm(kDragSpectralBox, SpectralBoxDrag{1000, 5000.0f});
  move(100, spectrogram_y(1.0f));
  EXPECT_EQ(view().start, 1000u);
  EXPECT_EQ(view().end, 10000u);
  ASSERT_TRUE(view().band);
  EXPECT_NEAR(view().band->first, 40.0f, 0.01f);
  EXPECT_FLOAT_EQ(view().band->second, 5000.0f);
  // 50 px above the spectrogram counts as its top, 24000 Hz. The pointer is now above the anchor's
  // 5000 Hz, so the anchor becomes the lower end of the band.
  move(100, spectrogram_y(0.0f) - 50);
  EXPECT_FLOAT_EQ(view().band->first, 5000.0f);
  EXPECT_NEAR(view().band->second, 24000.0f, 0.1f);
  // A box of zero width loses its band at the release; a wide one keeps it.
  release();
  EXPECT_TRUE(view().band);
  arm(kDragSpectralBox, SpectralBoxDrag{1000, 5000.0f});
  // x 10 is frame 1000, the anchor itself, so the box has no width.
  move(10, spectrogram_y(0.5f));
  release();
  EXPECT_FALSE(view().band);
}

TEST_F(SpectralDragTest, AStrokeAddsAPointEvery2PixelsUpTo5000) {
  document::ViewState drawing = view();
  // Starts with no points and no radius, so that the count and the range below come from the moves
  // alone.
  drawing.spectral = std::make_shared<const dsp::SpectralSelection>(dsp::SpectralSelection{dsp::SpectralStroke{{}, 0.0, 0.0f}});
  fx.run([&](Editor& e, EditorContext& cx) { e.set_selection(drawing, cx); });
  arm(kDragSpectralStroke, SpectralStrokeDrag{{100, spectrogram_y(0.5f)}});
  const auto points = [&] { return std::get<dsp::SpectralStroke>(view().spectral->shape).points.size(); };
  // From x 100, the moves to 101 and 103 are under 2 px from the last point taken and add nothing;
  // 102 and 104 add frames 10200 and 10400.
  for (int step = 1; step <= 4; ++step) move(100.0f + step, spectrogram_y(0.5f));
  EXPECT_EQ(points(), 2u);
  EXPECT_EQ(view().start, 10200u);
  EXPECT_EQ(view().end, 10400u);
  // A full stroke stops growing; the drag goes on.
  fx.update([](Editor& e, EditorContext&) {
    // The view's selection is shared and const, so a copy is filled up and put in its place.
    auto selection = std::make_shared<dsp::SpectralSelection>(*e.active()->view.spectral);
    auto& full = std::get<dsp::SpectralStroke>(selection->shape).points;
    full.resize(dsp::SpectralSelection::kMaxPoints, full.back());
    e.active()->view.spectral = std::move(selection);
  });
  move(300, spectrogram_y(0.5f));
  EXPECT_EQ(points(), dsp::SpectralSelection::kMaxPoints);
  EXPECT_EQ(fx.read().drag_mode, kDragSpectralStroke);
  // The payload follows the pointer although no point was added, which shows that the move was
  // handled and not ignored.
  EXPECT_EQ(std::get<SpectralStrokeDrag>(fx.read().drag_payload).last.x, 300.0f);
}

TEST_F(SpectralDragTest, AnOutlineOfTwoPointsGoesAtTheRelease) {
  document::ViewState drawing = view();
  drawing.spectral = std::make_shared<const dsp::SpectralSelection>(dsp::SpectralSelection{dsp::SpectralPolygon{}});
  fx.run([&](Editor& e, EditorContext& cx) { e.set_selection(drawing, cx); });
  arm(kDragSpectralStroke, SpectralStrokeDrag{{100, spectrogram_y(0.5f)}});
  move(110, spectrogram_y(0.5f));
  move(120, spectrogram_y(0.6f));
  ASSERT_TRUE(view().spectral);
  EXPECT_FALSE(view().selection_empty());
  // Two points enclose no area, so the release drops the outline together with the band and the
  // frame range fitted to it.
  release();
  EXPECT_FALSE(view().spectral);
  EXPECT_FALSE(view().band);
  EXPECT_TRUE(view().selection_empty());
}

TEST_F(AreaDragTest, UndoIsRefusedWhileADragIsInProgress) {
  open(session_of_clips({{media_clip(1, 10000, 5000)}}));
  set_snap(false);
  arm(kDragClipMove, ClipMoveDrag{1, 0, 0, false});
  move(session_x(20000), 10);
  // In mid-drag the undo leaves the clip at 20000. After the release the same call brings back
  // 10000, so the refusal hangs on the drag and not on the history.
  fx.run([](Editor& e, EditorContext& cx) { e.undo_redo(true, cx); });
  EXPECT_EQ(clip_of(0).start, 20000u);
  release();
  fx.run([](Editor& e, EditorContext& cx) { e.undo_redo(true, cx); });
  EXPECT_EQ(clip_of(0).start, 10000u);
}

}  // namespace
}  // namespace sound_app::editor
