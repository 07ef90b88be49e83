/*
 * Tests the small functions behind the editor's areas on hand-built sessions and views, without
 * opening an editor: track colours, point labels, row lookup, fitting a selection to a drawn
 * shape, the frequency axis and snapping. Tables pair inputs just inside a boundary with others
 * just outside it, and their expected numbers rest on the row sizes that the first test pins. Two
 * builders make tracks and clips with the few fields these cases need. One piece of state is
 * shared, the interface language, which the label test sets before it compares texts.
 */
#include "editor/area/area_helpers.h"
#include "editor/area/snap_to_edges.h"
#include "editor/area/tracks_geometry.h"

#include <gtest/gtest.h>

#include <limits>

#include "texts/language.h"
#include "widgets/palette.h"

namespace sound_app::editor {
namespace {

using session::TrackKind;

session::Track track(std::uint64_t id, TrackKind kind = TrackKind::Other, std::vector<session::Clip> clips = {}) {
  session::Track t;
  t.id = id;
  t.kind = kind;
  t.clips = session::SharedList<session::Clip>(std::move(clips));
  return t;
}

session::Clip clip(std::uint64_t id, std::uint64_t start, std::uint64_t length) {
  session::Clip c;
  c.id = id;
  c.start = start;
  c.length = length;
  return c;
}

// Other tests write these sizes as plain numbers, such as x 232 for the first visible frame of a
// session, so a change here has to be carried over to them.
TEST(TracksGeometry, TheSizesTheTracksAreaShares) {
  EXPECT_EQ(kTrackHeaderWidth, 232.0f);
  EXPECT_EQ(kTracksRulerHeight, 44.0f);
  EXPECT_EQ(kTrackRowHeight, 100.0f);
  EXPECT_EQ(kTrackRowWithLaneHeight, 156.0f);
}

TEST(TrackColor, KindsTakeTheirAccentAndDialogueTakesTurns) {
  session::Session s;
  s.tracks = session::SharedList<session::Track>({track(1, TrackKind::Dialogue), track(2, TrackKind::Dialogue),
                                                  track(3, TrackKind::Dialogue), track(4, TrackKind::Music),
                                                  track(5, TrackKind::Dialogue)});
  // Dialogue tracks go round accents 0, 2, 1 by their place among the Dialogue tracks alone: track
  // 5 is the fourth, 3 mod 3 = 0, and the Music track before it is not counted.
  const std::vector<ui::Hsla> got{track_color(s, 1, TrackKind::Dialogue), track_color(s, 2, TrackKind::Dialogue),
                                  track_color(s, 3, TrackKind::Dialogue), track_color(s, 4, TrackKind::Music),
                                  track_color(s, 5, TrackKind::Dialogue)};
  EXPECT_EQ(got, (std::vector<ui::Hsla>{ui::accent_color(0), ui::accent_color(2), ui::accent_color(1),
                                        ui::accent_color(6), ui::accent_color(0)}));
  // Id 9 belongs to no track here, yet these kinds have a fixed accent that does not depend on the
  // session.
  EXPECT_EQ(track_color(s, 9, TrackKind::Effects), ui::accent_color(4));
  EXPECT_EQ(track_color(s, 9, TrackKind::Ambience), ui::accent_color(1));
  EXPECT_EQ(track_color(s, 9, TrackKind::Other), ui::accent_color(7));
  // An id that is not found counts every Dialogue track: four, remainder 1.
  EXPECT_EQ(track_color(s, 99, TrackKind::Dialogue), ui::accent_color(2));
}

TEST(AutomationPointLabel, ByLaneKindInTheCurrentLanguage) {
  // The language is a global that outlives a test, so it is set before any text is compared.
  l10n::ui_language.store(0);
  EXPECT_EQ(automation_point_label(0), "Volume point");
  EXPECT_EQ(automation_point_label(1), "Pan point");
  EXPECT_EQ(automation_point_label(2), "Change effect over time");
}

TEST(TrackRows, RowsOf100AndOf156WithAnOpenLane) {
  const session::SharedList<session::Track> tracks({track(1), track(2), track(3)});
  const OpenLanes none;
  // Keyed by track id, not by row: id 2 is the middle row, which then spans 100 to 256 and pushes
  // the last one to 256 through 356.
  const OpenLanes second_open{{2, document::AutomationLane::volume()}};
  struct Case {
    const OpenLanes* open;
    float y;
    std::optional<std::size_t> row;
  };
  // A row includes its top and excludes its bottom: 100 is already row 1, and 300, the end of
  // three closed rows, is no row.
  const Case cases[] = {
      {&none, 0, 0},           {&none, 99.9f, 0},         {&none, 100, 1},       {&none, 299.9f, 2},
      {&none, 300, std::nullopt}, {&none, -0.1f, std::nullopt}, {&second_open, 255.9f, 1}, {&second_open, 256, 2},
      {&second_open, 355.9f, 2}, {&second_open, 356, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(track_row_at(tracks, *c.open, c.y), c.row) << c.y;
  EXPECT_EQ(track_row_at({}, none, 0), std::nullopt);
  EXPECT_EQ(track_row_top(tracks, second_open, 0), 0.0f);
  EXPECT_EQ(track_row_top(tracks, second_open, 2), 256.0f);
  // An index past the end gives the bottom of the last row, 100 + 156 + 100.
  EXPECT_EQ(track_row_top(tracks, second_open, 7), 356.0f);
}

// The frame range and band stay at their defaults, so that what a test finds there came from the
// fit.
document::ViewState drawn(dsp::SpectralSelection selection) {
  document::ViewState view;
  view.spectral = std::make_shared<const dsp::SpectralSelection>(std::move(selection));
  return view;
}

TEST(FitToSpectralStroke, TheRangeAndBandReachAroundThePoints) {
  // The brush reaches its radius and width to each side of a point: 1000 ± 1500 frames is held to
  // 0 on the left and gives 2500 on the right, and 0.5 ± 0.6 of the height passes both ends of the
  // axis.
  document::ViewState stroke = drawn({dsp::SpectralStroke{{{1000, 0.5f}, {1000, 0.5f}}, 1500.0, 0.6f}});
  fit_to_spectral_stroke(stroke, 48000);
  EXPECT_EQ(stroke.start, 0u);
  EXPECT_EQ(stroke.end, 2500u);
  ASSERT_TRUE(stroke.band);
  EXPECT_FLOAT_EQ(stroke.band->first, 40.0f);      // touches the bottom
  EXPECT_FLOAT_EQ(stroke.band->second, 24000.0f);  // and the top

  // Both points share frame 500, so the range is widened to one frame and not left empty. Places
  // count from the top, so 0.75 is the lower frequency and comes first in the band.
  document::ViewState polygon = drawn({dsp::SpectralPolygon{{{500, 0.25f}, {500, 0.75f}}}});
  fit_to_spectral_stroke(polygon, 48000);
  EXPECT_EQ(polygon.start, 500u);
  EXPECT_EQ(polygon.end, 501u);
  EXPECT_NEAR(polygon.band->first, spectrogram_frequency_at(0.75, 48000), 1e-3);
  EXPECT_NEAR(polygon.band->second, spectrogram_frequency_at(0.25, 48000), 1e-3);

  // With no points, or with no shape at all as in the case after it, the view is left as it was:
  // start keeps its 7.
  document::ViewState no_points = drawn({dsp::SpectralPolygon{}});
  no_points.start = 7;
  fit_to_spectral_stroke(no_points, 48000);
  EXPECT_EQ(no_points.start, 7u);
  EXPECT_FALSE(no_points.band);
  document::ViewState nothing;
  fit_to_spectral_stroke(nothing, 48000);
  EXPECT_EQ(nothing, document::ViewState{});
}

TEST(ClampPosition, HoldsTheValueToZeroThroughTheBound) {
  EXPECT_EQ(clamp_position(-5, 10), 0);
  EXPECT_EQ(clamp_position(5, 10), 5);
  EXPECT_EQ(clamp_position(15, 10), 10);
  EXPECT_EQ(clamp_position(std::numeric_limits<std::int64_t>::min(), 0), 0);
}

TEST(SpectrogramAxis, NyquistAtTheTopAndAtMost40HzAtTheBottom) {
  EXPECT_NEAR(spectrogram_frequency_at(0, 44100), 22050, 1e-6);
  EXPECT_NEAR(spectrogram_frequency_at(1, 44100), 40, 1e-9);
  // At a rate of 100 Hz the top of the axis is 50 Hz, and the bottom drops below 40 Hz to a
  // quarter of that, 12.5.
  EXPECT_NEAR(spectrogram_frequency_at(1, 100), 12.5, 1e-9);
}

// Positions and distances are in frames; excluded is a clip's id.
struct SnapRow {
  const char* name;
  std::uint64_t position;
  std::uint64_t distance;
  std::uint64_t play;
  std::optional<std::uint64_t> excluded;
  bool enabled;
  std::uint64_t snapped;
};

TEST(SnapToEdges, TheNearestEdgeWithinReachInOrder) {
  session::Session s;
  s.tracks = session::SharedList<session::Track>(
      {track(1, TrackKind::Other, {clip(10, 1000, 500)}), track(2, TrackKind::Other, {clip(11, 3000, 100)})});
  s.markers = session::SharedList<session::Marker>({session::Marker{"m", 2000, 0, ""}});
  // Targets are frame 0, the play position, the markers and both ends of each clip that is not
  // excluded; an edge exactly at the distance still counts. At 1005 the clip start and the play
  // position are both 5 away, and the play position, an earlier candidate, wins. At 3004 it is 6
  // away and loses to the clip start, 4 away.
  const SnapRow rows[] = {
      {"5 after a clip end, distance 8", 1505, 8, 90000, std::nullopt, true, 1500},
      {"5 after a clip end, distance 4", 1505, 4, 90000, std::nullopt, true, 1505},
      {"snapping off", 1505, 8, 90000, std::nullopt, false, 1505},
      {"between a clip start and the play position", 1005, 5, 1010, std::nullopt, true, 1010},
      {"the document start", 3, 8, 90000, std::nullopt, true, 0},
      {"a marker", 1995, 8, 90000, std::nullopt, true, 2000},
      {"the excluded clip's edges are no targets", 1003, 8, 90000, 10, true, 1003},
      {"another clip's edges still are", 3097, 8, 90000, 10, true, 3100},
      {"a strictly nearer later edge wins", 3004, 8, 3010, std::nullopt, true, 3000},
      {"distance 0 only snaps onto an edge", 3101, 0, 90000, std::nullopt, true, 3101},
      {"the largest distance", 5000, std::numeric_limits<std::uint64_t>::max(), 90000, std::nullopt, true, 3100},
  };
  for (const SnapRow& row : rows) {
    const SnapSetup setup{row.enabled, &s, row.distance, row.play};
    EXPECT_EQ(snap_to_edges(row.position, setup, row.excluded), row.snapped) << row.name;
  }
  // At equal distance the earlier candidate stays: the first clip's end, not the next one's start.
  session::Session touching;
  touching.tracks = session::SharedList<session::Track>({track(1, TrackKind::Other, {clip(1, 100, 100), clip(2, 210, 10)})});
  EXPECT_EQ(snap_to_edges(205, {true, &touching, 8, 90000}, std::nullopt), 200u);
  // A clip reaching past the end of the frame range ends at the largest frame.
  session::Session far;
  // Start plus length would pass the largest frame by 95 and wrap to 94. Held at the maximum
  // instead, the end is 1 frame from the position, while the start, 4 away, is out of reach of the
  // distance of 2.
  far.tracks = session::SharedList<session::Track>(
      {track(1, TrackKind::Other, {clip(1, std::numeric_limits<std::uint64_t>::max() - 5, 100)})});
  EXPECT_EQ(snap_to_edges(std::numeric_limits<std::uint64_t>::max() - 1, {true, &far, 2, 0}, std::nullopt),
            std::numeric_limits<std::uint64_t>::max());
}

}  // namespace
}  // namespace sound_app::editor
