// The tracks area's layout rules: the timeline's width, the first fit, the scroll limit and
// which rows are laid out.

#include "editor/area/tracks_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "editor/area/area_helpers.h"
#include "editor/area/track_header.h"
#include "session/effect.h"

namespace sound_app::editor {
namespace {

// Checks the track layout helpers with plain numbers, without opening a window. Most tests run a
// table of inputs through one function and name the failing row by its input. The numbers share
// one geometry: a 232 px header column at the left, a 44 px ruler on top, rows 100 px high and 56
// px more for an open automation lane. The helper here builds a one-track session from pairs of
// start and length, not start and end, to feed the session length test.
session::Session with_clip_ends(std::vector<std::pair<std::uint64_t, std::uint64_t>> clips) {
  session::Session s = session::Session::create(48000);
  session::Track track;
  track.id = 1;
  for (const auto& [start, length] : clips) {
    session::Clip c;
    c.start = start;
    c.length = length;
    track.clips.push_back(c);
  }
  s.tracks.push_back(track);
  return s;
}

TEST(TracksGeometry, TheTimelineIsAtLeastFiftyPixels) {
  // The timeline gets what the 232 px header column leaves: 1200 - 232 = 968. At 282 the remainder
  // is exactly the 50 px minimum, and narrower areas, even one of width 0, keep that minimum
  // instead of going negative.
  EXPECT_FLOAT_EQ(tracks_lane_width(1200), 968);
  EXPECT_FLOAT_EQ(tracks_lane_width(282), 50);
  EXPECT_FLOAT_EQ(tracks_lane_width(200), 50);
  EXPECT_FLOAT_EQ(tracks_lane_width(0), 50);
}

TEST(TracksGeometry, TheFirstFitShowsTheLengthAndFivePercentOrTenSeconds) {
  struct Row {
    std::uint64_t length;
    std::uint32_t rate;
    float lane_width;
    double frames_per_px;
  };
  // The fit spreads the larger of length * 1.05 and ten seconds over 96 % of the lane. Sixty
  // seconds become 63, while five seconds would become 5.25 and so take the ten-second floor of
  // 480000 frames. For the largest length the five percent cannot be added within 64 bits, so the
  // length itself is expected.
  const Row rows[] = {
      {0, 48000, 668, 480000 / (668 * 0.96)},
      {48000 * 60, 48000, 968, 48000.0 * 63 / (968 * 0.96)},
      {48000 * 5, 48000, 968, 480000 / (968 * 0.96)},
      {0, 0, 968, 1.0 / 32},  // nothing at all: one frame, held to 1/32
      {std::numeric_limits<std::uint64_t>::max(), 48000, 968, static_cast<double>(std::numeric_limits<std::uint64_t>::max()) / (968 * 0.96)},
  };
  for (const Row& row : rows) {
    EXPECT_DOUBLE_EQ(first_fit_frames_per_px(row.length, row.rate, row.lane_width), row.frames_per_px) << row.length;
  }
  // The same one-minute case as a plain number: 3024000 frames over 929.28 px.
  EXPECT_NEAR(first_fit_frames_per_px(48000 * 60, 48000, 968), 3254.1, 0.05);
}

TEST(TracksGeometry, TheSessionLengthIsTheLatestClipEndSaturating) {
  EXPECT_EQ(session_length(session::Session::create(48000)), 0u);
  // The end is start plus length, 150 against 30, and the winner stands first in the list, so
  // taking the last clip's end would fail.
  EXPECT_EQ(session_length(with_clip_ends({{100, 50}, {10, 20}})), 150u);
  // Without saturation this sum would wrap round to 44 and a huge session would look almost empty.
  EXPECT_EQ(session_length(with_clip_ends({{std::numeric_limits<std::uint64_t>::max() - 5, 50}})),
            std::numeric_limits<std::uint64_t>::max());
}

TEST(TracksGeometry, TheScrollStopsAtTheContentAndKeepsNegativeValues) {
  struct Row {
    float scroll;
    float content;
    float height;
    float limited;
  };
  const Row rows[] = {
      {40, 300, 500, 0},           // three plain tracks in 500 px: max(300 + 64 - 456, 0) = 0
      {700, 1000, 500, 1000 + 64 - 456},
      {100, 1000, 500, 100},
      {700, 1056, 500, 1056 + 64 - 456},  // a lane raises the limit by 56 px
      {-20, 300, 500, -20},
  };
  // The limit is content + 64 - (height - 44), and not below 0. A scroll of 700 over 1000 px of
  // content is cut to 608, and one of 100 stays. Just the upper end is held, so -20 passes through
  // unchanged.
  for (const Row& row : rows) {
    EXPECT_FLOAT_EQ(limited_track_scroll(row.scroll, row.content, row.height), row.limited) << row.scroll;
  }
}

TEST(TracksGeometry, RowsShowWhileTheyMeetTheBandBelowTheRuler) {
  struct Row {
    float top;
    float pitch;
    bool visible;
  };
  // In an area 244 px high: rows at 44, 144 and 244 are laid out, one at 344 is not; one
  // ending exactly at the ruler's lower edge is.
  const Row rows[] = {{44, 100, true}, {144, 100, true}, {244, 100, true}, {344, 100, false},
                      {-56, 100, true}, {-57, 100, false}, {-112, 156, true}};
  // Touching the ruler counts as visible: -56 + 100 = 44 is laid out and -57 + 100 = 43 is not.
  // The last row has a pitch of 156, a track with its lane open, and -112 + 156 = 44 shows that
  // the lane keeps it visible.
  for (const Row& row : rows) EXPECT_EQ(track_row_visible(row.top, row.pitch, 244), row.visible) << row.top;
}

TEST(TracksGeometry, FramesMapToPixelsFromTheHeadersEdge) {
  // The arguments are frame, view start and frames per pixel: 232 + (48000 - 24000) / 100 = 472.
  // Frames before the view start are not clamped and land left of 232, under the headers.
  EXPECT_FLOAT_EQ(track_frame_x(0, 0, 100), 232);
  EXPECT_FLOAT_EQ(track_frame_x(48000, 24000, 100), 472);
  EXPECT_FLOAT_EQ(track_frame_x(0, 4800, 100), 184);
}

TEST(TrackMeter, TheFillCoversSixtyDecibels) {
  struct Row {
    float level;
    float fill;
  };
  // The fill is (dB + 60) / 60 held to 0 … 1, so 0.5, about -6 dB, fills 0.90. Zero and negative
  // levels have no usable logarithm and must give 0, not an infinity or a NaN.
  const Row rows[] = {{1.0f, 1.0f}, {2.0f, 1.0f}, {0.5f, (20 * std::log10(0.5f) + 60) / 60}, {0.001f, 0.0f}, {0.0f, 0.0f},
                      {-1.0f, 0.0f}};
  for (const Row& row : rows) EXPECT_NEAR(track_meter_fill(row.level), row.fill, 1e-6) << row.level;
  EXPECT_NEAR(track_meter_fill(0.5f), 0.90, 0.005);
}

TEST(AutomationLaneLabel, NamesTheLaneOrNothingWhenItsInsertIsGone) {
  session::Insert compressor{session::Effect::with_defaults(session::EffectKind::Compressor), true, {}};
  const std::vector<session::Insert> inserts{compressor};
  const std::vector<document::AutomationLane> lanes = document::automation_lanes(inserts);
  // Indexes 0 to 2 are read below, so the test has to stop here if the compressor added no lane.
  ASSERT_GT(lanes.size(), 2u);
  EXPECT_EQ(automation_lane_label(inserts, lanes[0]), "Volume over time");
  EXPECT_EQ(automation_lane_label(inserts, lanes[1]), "Left and right over time");
  EXPECT_TRUE(automation_lane_label(inserts, lanes[2]).starts_with("Even out volume: ")) << automation_lane_label(inserts, lanes[2]);
  // The same lane looked up among no inserts: a lane can outlive its effect, and the label is then
  // empty.
  EXPECT_EQ(automation_lane_label({}, lanes[2]), "");
}

}  // namespace
}  // namespace sound_app::editor
