// The clip-time sheet's OK: a clip's stretch and pitch held to their ranges, its length following
// the stretch, its fades fitted and its track's crossfades brought up to date, as one step.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "editor/tests/editor_doubles.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;
using testing::media_clip;

// The length given is the one on the timeline, with the stretch already applied: 1000 frames at
// stretch 2 stand for 500 frames at stretch 1.
session::Clip clip_with(std::uint64_t id, std::uint64_t start, std::uint64_t length, double stretch,
                        std::uint64_t fade_in = 0, std::uint64_t fade_out = 0, float gain_db = 0.0f) {
  session::Clip clip = media_clip(id, start, length);
  clip.stretch = stretch;
  clip.fade_in.length = fade_in;
  clip.fade_out.length = fade_out;
  clip.gain_db = gain_db;
  return clip;
}

struct ClipTimeResult : ::testing::Test {
  void retime(std::uint64_t clip, double stretch, double pitch) {
    fx.run([&](Editor& e, EditorContext& cx) { e.apply_clip_time(clip, stretch, pitch, cx); });
  }
  // The index is a position in the track's list, not an id, so it can name another clip after a
  // retime has sorted the track.
  const session::Clip& clip(std::size_t index, std::size_t track = 0) {
    return fx.tab(0).session()->tracks[track].clips[index];
  }
  // A newly opened tab already has one step, so one recorded edit makes two.
  std::size_t steps() { return fx.tab(0).history.steps.size(); }
  EditorFixture fx;
};

TEST_F(ClipTimeResult, StretchAndPitchAreHeldToTheirRanges) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  // The new length is the old one divided by the old stretch, times the stretch after it is held:
  // 1000 / 2 x 4 = 2000 for a requested 10, and 1000 / 2 x 0.25 = 125 for 0.1. A stretch that is
  // not finite becomes 1, so infinity does not end up at the upper bound of 4; a NaN pitch becomes
  // 0.
  struct Row {
    double stretch;
    double pitch;
    double stored_stretch;
    float stored_pitch;
    std::uint64_t length;
  };
  // Each row starts from a 1000-frame clip at stretch 2 (500 frames at stretch 1).
  for (const Row& row : {Row{10, 30, 4, 24, 2000}, Row{0.1, -30, 0.25, -24, 125}, Row{nan, nan, 1, 0, 500},
                         Row{INFINITY, 3, 1, 3, 500}, Row{1.5, 2.5, 1.5, 2.5f, 750}}) {
    SCOPED_TRACE(row.stretch);
    fx.open(testing::session_of_clips({{clip_with(20, 0, 1000, 2.0)}}));
    retime(20, row.stretch, row.pitch);
    EXPECT_DOUBLE_EQ(clip(0).stretch, row.stored_stretch);
    EXPECT_FLOAT_EQ(clip(0).pitch_semitones, row.stored_pitch);
    EXPECT_EQ(clip(0).length, row.length);
    EXPECT_EQ(fx.tab(0).history.current_step().label.text(), "Speed and pitch");
    // Closing the tab makes the next row's session tab 0 again, the one clip() reads.
    fx.run([](Editor& e, EditorContext& cx) { e.close_tab(0, cx); });
  }
}

TEST_F(ClipTimeResult, FadesAndGainAreFittedIntoTheNewLength) {
  fx.open(testing::session_of_clips({{clip_with(20, 0, 1000, 1.0, 400, 700, 40.0f)}}));
  // The clip shrinks to 250 frames. The fade-in is fitted first and takes all 250 of its 400,
  // which leaves nothing for the fade-out. The gain is brought down from 40 to 24 dB although the
  // call does not set it.
  retime(20, 0.25, 0);
  EXPECT_EQ(clip(0).length, 250u);
  EXPECT_EQ(clip(0).fade_in.length, 250u);
  EXPECT_EQ(clip(0).fade_out.length, 0u);
  EXPECT_FLOAT_EQ(clip(0).gain_db, 24.0f);
}

TEST_F(ClipTimeResult, AClipNeverShrinksBelowOneFrame) {
  fx.open(testing::session_of_clips({{clip_with(20, 0, 3, 4.0)}}));
  retime(20, 0.25, 0);
  EXPECT_EQ(clip(0).length, 1u) << "3 / 4 x 0.25 rounds to 0";
}

TEST_F(ClipTimeResult, ALongerClipIsSortedAndCrossfadesIntoItsNeighbour) {
  // The second clip starts later but comes first in the list.
  fx.open(testing::session_of_clips({{clip_with(21, 1000, 500, 1.0), clip_with(20, 0, 800, 1.0)}}));
  // 800 x 1.5 = 1200 frames, so the clip now ends 200 frames past its neighbour's start at 1000.
  // Sorting, length and both fades count as one step beside the opening one.
  retime(20, 1.5, 0);
  EXPECT_EQ(clip(0).id, 20u) << "clips in timeline order";
  EXPECT_EQ(clip(0).length, 1200u);
  EXPECT_EQ(clip(0).fade_out.length, 200u) << "as long as the overlap";
  EXPECT_EQ(clip(1).fade_in.length, 200u);
  EXPECT_EQ(steps(), 2u);
}

TEST_F(ClipTimeResult, ShorteningOutOfAnOverlapKeepsTheEarlierFades) {
  fx.open(testing::session_of_clips({{clip_with(20, 0, 1200, 1.0, 0, 200), clip_with(21, 1000, 500, 1.0, 200)}}));
  // The clip now ends at 600, well before the neighbour at 1000. With no overlap left there is no
  // crossfade to compute, and the old fades of 200 still fit, so they stay.
  retime(20, 0.5, 0);
  EXPECT_EQ(clip(0).length, 600u);
  EXPECT_EQ(clip(0).fade_out.length, 200u);
  EXPECT_EQ(clip(1).fade_in.length, 200u);
}

TEST_F(ClipTimeResult, AnUnknownClipOrASingleFileRecordsNothing) {
  fx.open(testing::session_of_clips({{clip_with(20, 0, 1000, 1.0)}}));
  retime(99, 2, 0);
  EXPECT_EQ(steps(), 1u);
  // The session stays open as tab 0, so the file is tab 1. It has no clips to find, and the call
  // ends without a step or a notice.
  fx.open(testing::file_tab(100));
  retime(20, 2, 0);
  EXPECT_EQ(fx.tab(1).history.steps.size(), 1u);
  EXPECT_TRUE(fx.notices.shown.empty());
}

}  // namespace
}  // namespace sound_app::editor
