/*
 * Checks the editing commands of a session: what they change in its clips, tracks and media, which
 * values they hold in range or refuse, and how edits are gathered into undo steps. Each test
 * builds a small session by hand, opens it in an EditorFixture, calls commands on the editor and
 * then reads the resulting document, step labels and notices. The helpers share fixed ids: clips
 * refer to medium 1, and tracks are numbered from 7, which is why those numbers recur in the
 * commands. Merging of steps depends on the fixture's clock, so a test that imitates a drag moves
 * that clock itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/testing/captured_log.h"
#include "editor/editor_tasks.h"
#include "editor/tests/editor_doubles.h"

namespace sound_app::editor {
namespace {

using namespace std::chrono_literals;
using document::DocumentTab;
using testing::EditorFixture;

// The upper limit for trimming: a clip that starts at media frame 470000 has 10000 media frames
// left.
constexpr std::uint64_t kMediaFrames = 480000;

// Start and length count frames on the session's timeline, offset counts frames in the medium.
// With a stretch of 2, one media frame covers two timeline frames.
session::Clip clip(std::uint64_t id, std::uint64_t start, std::uint64_t length, std::uint64_t offset = 0,
                   double stretch = 1.0) {
  session::Clip c;
  c.id = id;
  c.media = 1;
  c.start = start;
  c.length = length;
  c.offset = offset;
  c.stretch = stretch;
  return c;
}

// A session at 48 kHz with medium 1 (ten seconds at the session's rate, its file missing) and a track per entry,
// track ids 7, 8, … in order.
DocumentTab session_with(std::vector<std::vector<session::Clip>> tracks) {
  session::Session s = session::Session::create(48000);
  session::MediaRef media;
  media.id = 1;
  media.path = "/media/voice.wav";
  media.sample_rate = 48000;
  media.channels = 1;
  media.frames = kMediaFrames;
  s.media.push_back(media);
  std::uint64_t id = 7;
  for (auto& clips : tracks) {
    session::Track track;
    track.id = id++;
    track.name = "Track";
    track.clips = session::SharedList<session::Clip>(std::move(clips));
    s.tracks.push_back(std::move(track));
  }
  // Above the ids picked by hand in these tests, so clips and media created by a command do not
  // collide with them.
  s.next_id = 100;
  document::Document doc{session::Json::object(), std::nullopt, std::move(s)};
  DocumentTab tab = document::DocumentTab::new_head(std::move(doc), std::nullopt, document::SaveFormat::session(), "s", {});
  tab.history.saved_at = 0;
  tab.missing_media = {1};  // known to be missing, so nothing tries to load it
  return tab;
}

// Dereferenced without a check, so the fixture's first tab must hold a session.
const session::Session& session_of(EditorFixture& fx) { return *fx.tab(0).session(); }
const session::Clip& first_clip(EditorFixture& fx, std::size_t track = 0) { return session_of(fx).tracks[track].clips[0]; }

// Lists the label of every step, including the "Opened" step the history starts with, so a test
// can check the number and order of steps at once.
std::vector<std::string> labels(EditorFixture& fx) {
  std::vector<std::string> out;
  for (const auto& step : fx.tab(0).history.steps) out.emplace_back(step.label.text());
  return out;
}

// Edits that follow each other closely are merged into one undo step, so that undoing a drag takes
// one step and not one per mouse move.
TEST(SessionCommandsTest, ATwoSecondFadeDragIsOneStep) {
  EditorFixture fx;
  fx.open(session_with({{clip(1, 0, 96000)}}));
  // 125 calls 16 ms apart span two seconds, and the last one asks for 100 × 125 = 12500 frames.
  // Each gap is short, so the drag stays one step however long it lasts in total.
  for (int call = 0; call < 125; ++call) {
    fx.run([&](Editor& e, EditorContext& cx) { e.set_clip_fade_in("Clip fade", 1, 100 * (call + 1), cx); });
    fx.h.clock().advance(16ms);
  }
  EXPECT_EQ(labels(fx), (std::vector<std::string>{"Opened", "Clip fade"}));
  EXPECT_EQ(first_clip(fx).fade_in.length, 12500u);
  // A move within the merge interval joins the same step; the end of the drag breaks it.
  fx.run([](Editor& e, EditorContext& cx) { e.move_clip("Move clip", {1, 0, 50}, cx); });
  EXPECT_EQ(labels(fx).size(), 2u);
  fx.run([](Editor& e, EditorContext& cx) {
    // Set by hand because no pointer started a drag here; ending it closes the open step, and the
    // next move begins a new one.
    e.drag_mode = kDragClipMove;
    e.end_area_drag(cx);
    e.move_clip("Move clip", {1, 0, 60}, cx);
  });
  EXPECT_EQ(labels(fx), (std::vector<std::string>{"Opened", "Clip fade", "Move clip"}));
}

// The kind of a track edit combines the adjustment with the track's id, and only edits of the same
// kind merge. The two changes to track 8 become one step, while track 7 and the pan each get their
// own. Track 9 does not exist, so its call returns false and adds no step.
TEST(SessionCommandsTest, VolumeOnTwoTracksMakesTwoSteps) {
  EditorFixture fx;
  fx.open(session_with({{}, {}}));
  // All the calls share one run without moving the clock, so it is the kind and not the elapsed
  // time that separates the steps.
  fx.run([](Editor& e, EditorContext& cx) {
    EXPECT_TRUE(e.set_track_volume(document::edit_kind(document::Adjustment::TrackVolume, 7), "Volume", -3.0f, 7, cx));
    EXPECT_TRUE(e.set_track_volume(document::edit_kind(document::Adjustment::TrackVolume, 8), "Volume", -4.0f, 8, cx));
    EXPECT_TRUE(e.set_track_volume(document::edit_kind(document::Adjustment::TrackVolume, 8), "Volume", -5.0f, 8, cx));
    EXPECT_FALSE(e.set_track_volume(document::edit_kind(document::Adjustment::TrackVolume, 9), "Volume", -5.0f, 9, cx));
    EXPECT_TRUE(e.set_track_pan(document::edit_kind(document::Adjustment::TrackPan, 7), "Left and right", 0.5f, 7, cx));
  });
  EXPECT_EQ(labels(fx), (std::vector<std::string>{"Opened", "Volume", "Volume", "Left and right"}));
  EXPECT_EQ(session_of(fx).tracks[1].strip.volume_db, -5.0f);
  EXPECT_EQ(session_of(fx).tracks[0].strip.pan, 0.5f);
}

// NaN fails every ordered comparison, so a plain range limit may let it through. The commands
// refuse it instead: one notice per call, with no new step and no new document revision.
TEST(SessionCommandsTest, NanValuesAreRefusedWithAPlainNotice) {
  EditorFixture fx;
  fx.open(session_with({{clip(1, 0, 1000)}}));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  fx.run([&](Editor& e, EditorContext& cx) {
    EXPECT_FALSE(e.set_track_volume(document::edit_kind(document::Adjustment::TrackVolume, 7), "Volume", nan, 7, cx));
    EXPECT_FALSE(e.set_track_pan(document::edit_kind(document::Adjustment::TrackPan, 7), "Left and right", nan, 7, cx));
    e.set_clip_gain("Clip volume", 1, nan, cx);
  });
  const Toast refusal{"That would be more than one project can hold, so nothing was changed.", false};
  EXPECT_EQ(fx.notices.shown, (std::vector<Toast>{refusal, refusal, refusal}));
  EXPECT_EQ(fx.tab(0).history.steps.size(), 1u);
  EXPECT_EQ(fx.tab(0).document_revision, 1u);
}

// Trimming the start moves start, length and offset together so that the end stays in place;
// trimming the end changes only the length. Both stop at the medium's limits and leave at least
// one frame.
TEST(SessionCommandsTest, TrimsStopAtTheMediaAndKeepOneFrame) {
  struct Case {
    const char* name;
    session::Clip before;
    bool start_edge;
    std::uint64_t requested;
    // The values expected after the trim. For the start edge, start plus length equals the old
    // end: 6000 + 5000 and 10999 + 1 are both 11000.
    std::uint64_t start, length, offset;
  };
  // With stretch 2, moving the start right by 200 timeline frames skips 100 media frames, so
  // offset 4000 becomes 4100. To the left, the 4000 media frames before the clip cover 8000
  // timeline frames, so the start stops at 2000. At the end, the 10000 media frames left give a
  // length of 20000. A clip of no length has nothing to trim and stays unchanged.
  const std::vector<Case> cases = {
      {"start left to the media's first frame", clip(1, 10000, 1000, 4000), true, 0, 6000, 5000, 0},
      {"start right to one frame before the end", clip(1, 10000, 1000, 4000), true, 20000, 10999, 1, 4999},
      {"start with stretch 2", clip(1, 10000, 1000, 4000, 2.0), true, 10200, 10200, 800, 4100},
      {"start left with stretch 2", clip(1, 10000, 1000, 4000, 2.0), true, 0, 2000, 9000, 0},
      {"start of a clip of no length", clip(1, 10000, 0, 4000), true, 5000, 10000, 0, 4000},
      {"end to the media's end", clip(1, 10000, 1000, 470000), false, 90000, 10000, 10000, 470000},
      {"end never below one frame", clip(1, 10000, 1000, 0), false, 0, 10000, 1, 0},
      {"end with stretch 2", clip(1, 0, 1000, 470000, 2.0), false, 90000, 0, 20000, 470000},
  };
  for (const Case& c : cases) {
    EditorFixture fx;
    fx.open(session_with({{c.before}}));
    fx.run([&](Editor& e, EditorContext& cx) {
      if (c.start_edge) {
        e.trim_clip_start("Trim clip", 1, c.requested, cx);
      } else {
        e.trim_clip_end("Trim clip", 1, c.requested, cx);
      }
    });
    const session::Clip& after = first_clip(fx);
    EXPECT_EQ(after.start, c.start) << c.name;
    EXPECT_EQ(after.length, c.length) << c.name;
    EXPECT_EQ(after.offset, c.offset) << c.name;
  }
}

// The stored gain lies between -60 and 24 dB in steps of a tenth. The comparison is exact, so
// rounding must give the same float as the literal 3.1f.
TEST(SessionCommandsTest, ClipGainIsRoundedToATenthAndHeldInRange) {
  const std::vector<std::pair<float, float>> rows = {{3.14159f, 3.1f}, {30.0f, 24.0f}, {-100.0f, -60.0f}};
  for (const auto& [asked, stored] : rows) {
    EditorFixture fx;
    fx.open(session_with({{clip(1, 0, 1000)}}));
    fx.run([&](Editor& e, EditorContext& cx) { e.set_clip_gain("Clip volume", 1, asked, cx); });
    EXPECT_EQ(first_clip(fx).gain_db, stored) << asked;
  }
}

// Points keep their order by staying at least one frame from their neighbours. With points at
// 1000, 1500 and 2000, the middle one is held between 1001 and 1999, while the outer ones are free
// on their open side.
TEST(SessionCommandsTest, APointStaysBetweenItsNeighbours) {
  struct Case {
    std::uint64_t point;
    std::uint64_t requested;
    std::uint64_t at;
  };
  const std::vector<Case> cases = {
      {1, 5000, 1999},  // past the right neighbour
      {1, 100, 1001},   // past the left neighbour
      {2, 999999, 999999},  // the last point has no upper bound
      {0, 0, 0},
  };
  for (const Case& c : cases) {
    EditorFixture fx;
    DocumentTab tab = session_with({{}});
    // Edited in the opening step before the tab is opened, so the points are part of the starting
    // document.
    auto& track = std::get<session::Session>(tab.history.steps[0].document.body).tracks.edit(0);
    track.strip.volume_automation.points = {{0, 0.0f}, {1500, 0.0f}, {2000, 0.0f}};
    // Gives the middle point a left limit other than zero and leaves the first point room to move
    // down to 0.
    track.strip.volume_automation.points[0].at = 1000;
    fx.open(std::move(tab));
    fx.run([&](Editor& e, EditorContext& cx) {
      // The value 99 lies above the lane's range in every case, so each row checks the limit on
      // the value as well as the one on the position.
      e.set_automation_point("Volume point", {document::AutomationLane::volume(), 7, c.point, c.requested, 99.0f}, cx);
    });
    const auto& points = session_of(fx).tracks[0].strip.volume_automation.points;
    EXPECT_EQ(points[c.point].at, c.at) << c.point << " " << c.requested;
    EXPECT_EQ(points[c.point].value, 12.0f);  // held to the volume lane's range
  }
}

// Two presses are two decisions, so they make separate steps even though they follow at once,
// unlike the steps of a drag.
TEST(SessionCommandsTest, MutingTwiceMakesTwoStepsAndRestoresTheTrack) {
  EditorFixture fx;
  fx.open(session_with({{}}));
  bool state = false;
  // The command writes the new state into the variable passed to it, which is how the caller
  // learns whether the track is now muted.
  fx.run([&](Editor& e, EditorContext& cx) { EXPECT_TRUE(e.toggle_track_mute("Mute", 7, state, cx)); });
  EXPECT_TRUE(state);
  fx.run([&](Editor& e, EditorContext& cx) { EXPECT_TRUE(e.toggle_track_mute("Mute", 7, state, cx)); });
  EXPECT_FALSE(state);
  fx.run([&](Editor& e, EditorContext& cx) { EXPECT_TRUE(e.toggle_track_solo("Solo", 7, state, cx)); });
  EXPECT_EQ(labels(fx), (std::vector<std::string>{"Opened", "Mute", "Mute", "Solo"}));
  EXPECT_FALSE(session_of(fx).tracks[0].strip.mute);
  EXPECT_TRUE(session_of(fx).tracks[0].strip.solo);
}

// A length of 0 is raised to one frame, so the take covers frame 500 alone. The clip from 0 to
// 1000 is cut around it: 500 frames stay before it, and the rest begins at 501. The new clip and
// its track become the selection.
TEST(SessionCommandsTest, ATakeOfNoLengthClearsAndTakesOneFrame) {
  EditorFixture fx;
  fx.open(session_with({{clip(1, 0, 1000)}}));
  TakePlacement take;
  take.mode = 1;
  take.name = "Take 1";
  take.track_id = 7;
  take.start = 500;
  take.length = 0;
  fx.run([&](Editor& e, EditorContext& cx) { e.place_recorded_take("Record", take, cx); });
  const auto& clips = session_of(fx).tracks[0].clips;
  // Stops the test here if the count is wrong, since the lines below index all three clips.
  ASSERT_EQ(clips.size(), 3u);
  EXPECT_EQ(clips[0].length, 500u);  // the part before the span
  EXPECT_EQ(clips[1].name, "Take 1");
  EXPECT_EQ(clips[1].start, 500u);
  EXPECT_EQ(clips[1].length, 1u);
  EXPECT_EQ(clips[2].start, 501u);  // the part after it
  EXPECT_EQ(fx.tab(0).view.selected_track, 7u);
  // The id is read from the new clip because it is given out during placement.
  EXPECT_EQ(fx.tab(0).view.selected_clips, std::vector<std::uint64_t>{clips[1].id});
  EXPECT_EQ(labels(fx).back(), "Record");
}

// Both takes carry the same path and fingerprint, so the second reuses the media entry made by the
// first instead of adding a duplicate.
TEST(SessionCommandsTest, OneFileRecordedTwiceIsOneMediaEntry) {
  EditorFixture fx;
  fx.open(session_with({{}}));
  TakePlacement take;
  take.media.path = "/takes/take.wav";
  take.media.fingerprint.size = 4096;
  take.media.fingerprint.hash[0] = 7;
  take.name = "Take";
  take.track_id = 7;
  take.length = 100;
  fx.run([&](Editor& e, EditorContext& cx) { e.place_recorded_take("Record", take, cx); });
  // Moved along the track so that the second take lies beside the first and both clips remain.
  take.start = 5000;
  fx.run([&](Editor& e, EditorContext& cx) { e.place_recorded_take("Record", take, cx); });
  const session::Session& s = session_of(fx);
  ASSERT_EQ(s.media.size(), 2u);  // medium 1 and the take
  ASSERT_EQ(s.tracks[0].clips.size(), 2u);
  EXPECT_EQ(s.tracks[0].clips[0].media, s.media[1].id);
  EXPECT_EQ(s.tracks[0].clips[1].media, s.media[1].id);
}

// Two ways to have no target: a tab that holds a sound file, and a session without the requested
// track. Each gives the same notice and leaves the history at its opening step.
TEST(SessionCommandsTest, ATakeWithoutASessionTrackDoesNotWork) {
  // Created before the editors, so it is already collecting lines when the refusals are logged.
  base::testing::CapturedLog log;
  EditorFixture file;
  file.open(testing::file_tab(10));
  TakePlacement take;
  take.track_id = 7;
  file.run([&](Editor& e, EditorContext& cx) { e.place_recorded_take("Record", take, cx); });
  EditorFixture gone;
  gone.open(session_with({{}}));
  take.track_id = 99;
  gone.run([&](Editor& e, EditorContext& cx) { e.place_recorded_take("Record", take, cx); });
  for (EditorFixture* fx : {&file, &gone}) {
    EXPECT_EQ(fx->notices.shown, (std::vector<Toast>{{"That did not work.", false}}));
    EXPECT_EQ(fx->tab(0).history.steps.size(), 1u);
  }
  // Searches for the text inside each line, so whatever else the log puts around it does not
  // matter.
  const auto refused = std::ranges::count_if(
      log.lines, [](const std::string& line) { return line.find("an edit was refused: That did not work.") != std::string::npos; });
  // One refusal from each of the two editors.
  EXPECT_EQ(refused, 2);
}

}  // namespace
}  // namespace sound_app::editor
