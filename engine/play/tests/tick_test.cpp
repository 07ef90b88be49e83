/*
 * Runs tick(), the editor's periodic step, one call at a time and checks what each call changes in
 * the state and the host. The fake clock decides how far playback, the peak hold and the merge
 * window have moved between calls. Some tests play through the player's own engine, some through a
 * tapped player whose status and meters they set by hand, and some have no player at all. Unsaved
 * work, the merge window and the journal pass are dealt with only in calls that ask for a journal
 * run.
 */
#include "engine/play/tick.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "base/testing/captured_log.h"
#include "document/unsaved_work.h"
#include "engine/engine_pair.h"
#include "engine/play/output_setup.h"
#include "engine/play/tests/play_doubles.h"
#include "engine/tests/fake_devices.h"

namespace sound_app::editor::play {
namespace {

using namespace std::chrono_literals;

// Counts its runs, so a test can tell a tick that ran the journal pass from one that held it back.
class CountingPass final : public JournalPass {
 public:
  void run() override { ++runs; }
  int runs = 0;
};

struct Doubles : testing::PlayDoubles {
  CountingPass pass;

  void run(bool journal = false) { tick(state, host, services, pass, journal); }
  // The clock moves first, so the tick sees the whole pause as time gone by.
  void run_after(std::chrono::nanoseconds pause, bool journal = false) {
    clock.advance(pause);
    run(journal);
  }
  // The own engine playing the active tab from its start.
  void play_active_file() {
    state.player.emplace(engine::create_engine(48000, 1024), clock);
    Player& player = *state.player;
    // The source names the active tab, which ties the playback to the tab whose selection and view
    // the tick looks at.
    PlaySource source{.strips = {}, .step_id = 1, .tab_id = host.tab_id(*host.active), .sample_rate = 48000,
                      .preview = false};
    // The graph goes in before the transport starts, so there is something to play from frame 0.
    ASSERT_TRUE(player.install_graph(std::make_unique<testing::TravellingGraph>(48000), std::move(source)));
    ASSERT_TRUE(player.start_transport(0, std::nullopt));
  }
};

// Playback starts at 0 and needs 96,000 / 1,920 = 50 ticks to reach the end of the selection. The
// limit of 60 leaves ten more, so with the loop setting on the position runs past 96,000; the tick
// then leaves the stop out, and the engine was given no loop here.
TEST(TickPlayback, StopsAFileExactlyAtTheSelectionEndUnlessItLoops) {
  for (bool loop : {false, true}) {
    Doubles doubles;
    doubles.settings.prefs.loop_playback = loop;
    doubles.host.tabs.push_back(testing::file_tab(480000));
    doubles.host.tabs[0].view.start = 48000;
    doubles.host.tabs[0].view.end = 96000;
    doubles.host.active = 0;
    doubles.play_active_file();
    std::uint64_t before = 0;
    for (int run = 0; run < 60 && doubles.state.player->status().playing.load(); ++run) {
      before = doubles.state.play_position;
      doubles.run_after(40ms);
    }
    if (loop) {
      EXPECT_TRUE(doubles.state.player->status().playing.load());
      EXPECT_GT(doubles.state.play_position, 96000u);
    } else {
      EXPECT_FALSE(doubles.state.player->status().playing.load());
      EXPECT_EQ(doubles.state.play_position, 96000u);
      // The position was still short of the end one tick earlier, so playback stopped in the very
      // tick that reached it.
      EXPECT_LT(before, 96000u);
    }
  }
}

// During a preview the player's position is not that of the document, so the 5 must stay. The
// window is still drawn again while it plays.
TEST(TickPlayback, APreviewLeavesThePlayPositionAlone) {
  Doubles doubles;
  doubles.host.tabs.push_back(testing::file_tab(480000));
  doubles.host.active = 0;
  doubles.play_active_file();
  doubles.state.previewing = true;
  doubles.state.play_position = 5;
  doubles.run_after(40ms);
  EXPECT_EQ(doubles.state.play_position, 5u);
  EXPECT_EQ(doubles.host.redraws, 1);
}

TEST(TickMeters, ReadTheMasterAndTrackPeaksOnceWhilePlaying) {
  Doubles doubles;
  doubles.host.tabs.push_back(testing::session_tab({11, 12, 13}));
  doubles.host.active = 0;
  auto tapped = testing::tapped_player(48000, doubles.clock);
  doubles.state.player.emplace(std::move(tapped.player));
  Player& player = *doubles.state.player;
  // The place in this list is the number of the strip's meter: meter 1 belongs to track 12, and
  // meter 3, which has no id, is the master. The third entry names no track of the session and
  // gets no level.
  PlaySource source{.strips = {{0, 11}, {0, 12}, {1, 3}, {2, std::nullopt}}, .step_id = 1, .tab_id = 1,
                    .sample_rate = 48000, .preview = false};
  ASSERT_TRUE(player.install_graph(std::make_unique<testing::TravellingGraph>(48000, 4), std::move(source)));
  auto& meters = *player.handle().meters();
  meters.raise_peak(3, 0, 0.25f);
  meters.raise_peak(3, 1, 0.5f);
  meters.raise_peak(1, 0, 0.75f);
  meters.raise_peak(1, 1, 0.125f);
  // The tapped player runs no engine, so the test sets the playing flag itself; the meters are
  // read while it is set.
  tapped.status->playing.store(1);
  doubles.run();
  EXPECT_EQ(doubles.state.master_level, (std::array<float, 2>{0.25f, 0.5f}));
  // Track 13 has no strip and is skipped.
  EXPECT_EQ(doubles.state.track_levels, (std::unordered_map<std::uint64_t, float>{{11, 0.0f}, {12, 0.75f}}));
  // Reading a peak also clears it. With nothing raised since, the second tick finds 0, where a
  // peak left standing would show again.
  doubles.run();
  EXPECT_EQ(doubles.state.master_level, (std::array<float, 2>{0.0f, 0.0f}));
  EXPECT_EQ(doubles.state.track_levels[12], 0.0f);
}

// Without a player each tick halves the levels: after 12 ticks 0.5 has become 0.5 / 4096, about
// 0.00012. The next half, about 0.00006, counts as silence and is set to exactly 0, so the fall
// comes to an end.
TEST(TickMeters, FallByHalvesToSilenceAfterPlayback) {
  Doubles doubles;
  doubles.state.master_level = {0.5f, 0.5f};
  doubles.state.track_levels[4] = 0.8f;
  for (int run = 0; run < 12; ++run) doubles.run_after(40ms);
  EXPECT_FLOAT_EQ(doubles.state.master_level[0], 0.5f / 4096.0f);
  EXPECT_FLOAT_EQ(doubles.state.track_levels[4], 0.8f / 4096.0f);
  doubles.run_after(40ms);
  EXPECT_EQ(doubles.state.master_level, (std::array<float, 2>{0.0f, 0.0f}));
}

TEST(TickMeters, HoldTheMasterPeakForOneAndAHalfSeconds) {
  Doubles doubles;
  doubles.state.peak_hold = 0.9f;
  doubles.state.peak_hold_at = doubles.clock.monotonic_now();
  // Exactly 1,500 ms still holds the peak; one millisecond more lets it go.
  doubles.run_after(1500ms);
  EXPECT_EQ(doubles.state.peak_hold, 0.9f);
  doubles.run_after(1ms);
  EXPECT_EQ(doubles.state.peak_hold, 0.0f);
  // A clock behind the hold instant changes nothing.
  doubles.state.peak_hold = 0.7f;
  doubles.state.peak_hold_at = doubles.clock.monotonic_now() + 10s;
  doubles.state.master_level = {0.8f, 0.8f};
  doubles.run();
  EXPECT_EQ(doubles.state.peak_hold, 0.7f);
}

// A comparison with NaN is false, so a plain maximum would depend on the order of its arguments.
// Both orders are tried, and NaN comes out only when there is no number to choose.
TEST(TickLevels, TakeTheLargerLevelPassingOverNaN) {
  const float nan = std::nanf("");
  EXPECT_EQ(larger_level(0.2f, 0.3f), 0.3f);
  EXPECT_EQ(larger_level(nan, 0.3f), 0.3f);
  EXPECT_EQ(larger_level(0.2f, nan), 0.2f);
  EXPECT_TRUE(std::isnan(larger_level(nan, nan)));
}

TEST(TickFollow, ScrollsTheViewByTheTenthAndHalfRule) {
  struct Row {
    double start;
    std::uint64_t position;
    double new_start;  // unchanged when equal to start
  };
  // 1000 px at 100 frames a pixel: a span of 100,000 frames; the file has 480,000.
  const Row rows[] = {
      {0, 95000, 0},          // inside the first 95 %
      {0, 96000, 86000},      // past 95 %: position minus a tenth
      {200000, 150000, 140000},  // left of the view
      {0, 470000, 430000},    // near the end: length minus half a span
      {50000, 5000, 0},       // never before 0
  };
  // In the fourth row a tenth before the position would be 460,000, leaving only 20,000 frames of
  // the file in a view of 100,000, so the start is held at 480,000 - 50,000 = 430,000. In the last
  // row 5,000 - 10,000 falls below 0 and becomes 0.
  for (const Row& row : rows) {
    Doubles doubles;
    doubles.host.tabs.push_back(testing::file_tab(480000));
    doubles.host.active = 0;
    doubles.host.view = TabScroll{.start = row.start, .frames_per_pixel = 100.0, .width = 1000.0f};
    doubles.play_active_file();
    doubles.state.previewing = false;
    // The engine is stopped so the tick leaves the position where the row puts it.
    ASSERT_TRUE(doubles.state.player->send(engine::EngineCommand::of(engine::CommandKind::Stop)));
    // Lets the engine take the Stop before the position is set; otherwise the tick could still
    // find it playing and overwrite the row's value.
    doubles.state.player->pump();
    doubles.state.play_position = row.position;
    doubles.run();
    EXPECT_DOUBLE_EQ(doubles.host.view.start, row.new_start) << row.position;
    // A stopped engine moves nothing: only a scroll draws the window again.
    EXPECT_EQ(doubles.host.redraws, row.new_start == row.start ? 0 : 1) << row.position;
  }
}

TEST(TickFollow, WithoutAPlayerNothingScrollsOrRedraws) {
  Doubles doubles;
  doubles.host.tabs.push_back(testing::file_tab(480000));
  doubles.host.active = 0;
  doubles.state.play_position = 400000;
  doubles.run();
  EXPECT_EQ(doubles.host.scrolls, 0);
  EXPECT_EQ(doubles.host.redraws, 0);
}

TEST(TickOutput, ALostOutputDropsThePlayer) {
  // Unset, so that ensure_output_stream() opens the fake device.
  testing::ScopedEnvironment devices_wanted("SOUND_NO_AUDIO", nullptr);
  Doubles doubles;
  doubles.devices.specs = {engine::testing::FakeDeviceSpec{
      .uid = "a", .name = "A", .output_ranges = std::vector{engine::testing::range(2, engine::SampleFormat::F32, 44100, 96000)}}};
  doubles.devices.default_output = 0;
  ASSERT_TRUE(ensure_output_stream(doubles.state, doubles.services));
  // A tick with a healthy stream must leave the player alone, so its loss below can only come from
  // the error.
  doubles.run();
  ASSERT_TRUE(doubles.state.player);
  doubles.state.playing_document = true;
  doubles.devices.streams[0]->raise(engine::DeviceError{engine::DeviceErrorKind::DeviceNotAvailable, "gone"});
  base::testing::CapturedLog log;
  doubles.run();
  EXPECT_FALSE(doubles.state.player);
  EXPECT_FALSE(doubles.state.playing_document);
  EXPECT_TRUE(doubles.devices.streams[0]->dropped);
  // The exact list also shows that the text of the raised error, "gone", is not logged on its own.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"[WARN sound_app::editor::play] the output device was lost"}));
}

TEST(TickJournal, UpdatesUnsavedWorkEndsTheMergeWindowAndRunsThePassUnlessDragging) {
  Doubles doubles;
  doubles.host.tabs.push_back(testing::file_tab(100));
  doubles.host.tabs.push_back(testing::file_tab(100));
  doubles.host.active = 0;
  // Starts from the wrong value on purpose: with two unedited tabs the journal run has to bring it
  // back to false.
  document::UNSAVED_WORK.store(true);
  doubles.run(true);
  EXPECT_FALSE(document::UNSAVED_WORK.load());
  EXPECT_EQ(doubles.pass.runs, 1);

  // An edit of the second tab, given up, then of the first.
  auto& second = doubles.host.tabs[1];
  document::Document shorter = testing::file_tab(50).document();
  ASSERT_TRUE(second.commit(std::move(shorter), "Cut", document::plain_view(0, 0), doubles.clock.monotonic_now()));
  ASSERT_FALSE(second.history.clean());
  // The edit in the second tab is still there, but a tab that was given up does not count as
  // unsaved work.
  doubles.host.given_up_tabs = {false, true};
  doubles.run(true);
  EXPECT_FALSE(document::UNSAVED_WORK.load());

  doubles.host.given_up_tabs = {false, false};
  doubles.host.dragging = true;
  const auto edited = doubles.clock.monotonic_now();
  second.history.last_edit_at = edited;
  // The merge window lasts 600 ms from the last edit. At 599 ms neither a plain tick nor a journal
  // run ends it; one millisecond later a journal run does.
  doubles.run_after(599ms, false);
  EXPECT_TRUE(second.history.last_edit_at);  // not a journal run
  doubles.run(true);
  // Dragging holds back only the pass. The flag and the merge window are kept up to date all the
  // same.
  EXPECT_TRUE(document::UNSAVED_WORK.load());
  EXPECT_TRUE(second.history.last_edit_at);  // 599 ms
  EXPECT_EQ(doubles.pass.runs, 2);  // dragging: no pass
  doubles.run_after(1ms, true);
  EXPECT_FALSE(second.history.last_edit_at);
  EXPECT_EQ(doubles.pass.runs, 2);
  doubles.host.dragging = false;
  doubles.run(true);
  EXPECT_EQ(doubles.pass.runs, 3);
  // The flag is shared by the whole process, so it is put back for the tests that follow.
  document::UNSAVED_WORK.store(false);
}

}  // namespace
}  // namespace sound_app::editor::play
