// A track's volume slider on a playing session: one undo step per drag, the value sent to the
// running mixer, and the playing mix left as it is.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/tests/editor_doubles.h"
#include "engine/play/tests/play_doubles.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;

// Drives the editor's live mixer setters against a test player whose commands can be read back.
// Two tabs are opened and the first is made active, so edits go to tab 0 while play_tab chooses
// whose mix is playing. A change then shows up in one of two ways: as a command in the tap, with
// the playing mix's recorded revision moved along, or as a "prepare" entry in the playback log
// when the mix is rebuilt. The tap and the status are null until play_tab has run, so that call
// comes before reading either.
struct LiveVolume : ::testing::Test {
  LiveVolume() {
    fx.open(testing::session_tab(2));
    fx.open(testing::session_tab(1, "other.zsound"));
    fx.run([](Editor& e, EditorContext& cx) { e.activate_tab(0, cx); });
    fx.playback.is_playing = true;
  }
  // A player whose commands the test reads, playing the mix of tab `index`.
  void play_tab(std::size_t index, bool recording = false) {
    fx.update([&](Editor& e, EditorContext&) {
      auto tapped = play::testing::tapped_player(48000, e.play_links->clock);
      tap = std::move(tapped.tap);
      status = std::move(tapped.status);
      e.play.player.emplace(std::move(tapped.player));
      const document::DocumentTab& tab = e.tabs[index];
      // The source and the prepared playback both name the tab and its current revision, so the
      // player passes for an up-to-date mix of that tab.
      e.play.player->source = play::PlaySource{{}, tab.document_revision, tab.id, 48000, false};
      e.prepared_playback = PreparedPlayback{tab.id, tab.document_revision, false};
      // An empty take is enough to put the editor in the recording state. Nothing here clears an
      // earlier take, so tests that loop reset it themselves.
      if (recording) e.play.take.emplace();
    });
  }
  void set(std::uint64_t track, float volume) {
    fx.run([&](Editor& e, EditorContext& cx) { e.set_track_volume_live(track, volume, cx); });
  }
  std::vector<std::string> sent() {
    std::vector<std::string> out;
    // Draining empties the queue, so each call returns just the commands sent since the one
    // before.
    for (const engine::EngineCommand& c : tap->drain()) {
      // The text is kind, value and word1, the track's position in the session. std::to_string
      // prints six decimals, hence "-3.000000".
      out.push_back(std::to_string(c.kind) + " " + std::to_string(c.value) + " " + std::to_string(c.word1));
    }
    return out;
  }
  // Counts since the log was last cleared, not since play_tab.
  long rebuilds() { return std::ranges::count(fx.playback.log, std::string("prepare")); }
  std::vector<std::string> labels() {
    std::vector<std::string> out;
    for (const auto& step : fx.tab(0).history.steps) out.push_back(std::string(step.label.text()));
    return out;
  }

  EditorFixture fx;
  std::unique_ptr<play::testing::CommandTap> tap;
  std::shared_ptr<engine::EngineStatus> status;
};

TEST_F(LiveVolume, ADragIsOneStepHeardAtOnceWithoutRebuildingTheMix) {
  play_tab(0);
  set(1, -3.0f);
  set(1, -4.5f);
  // Tracks are addressed by id in the setters but by position in the commands, so track 1 is sent
  // as 0 and track 2 as 1.
  EXPECT_EQ(sent(), (std::vector<std::string>{"10 -3.000000 0", "10 -4.500000 0"}));
  set(2, 2.0f);
  EXPECT_EQ(sent(), std::vector<std::string>{"10 2.000000 1"});
  // Both changes to track 1 share one step, and moving to track 2 starts another under the same
  // label.
  EXPECT_EQ(labels(), (std::vector<std::string>{"Opened", "Volume", "Volume"}));
  EXPECT_EQ(rebuilds(), 0);
  // The running mix already has the new volume, so both records of it must move on to the revision
  // made by the edit. Otherwise it would still be filed under an older one.
  EXPECT_EQ(fx.read().play.player->source->step_id, fx.tab(0).document_revision);
  EXPECT_EQ(fx.read().prepared_playback->document_revision, fx.tab(0).document_revision);
  EXPECT_FLOAT_EQ(fx.tab(0).session()->tracks[0].strip.volume_db, -4.5f);
}

TEST_F(LiveVolume, NothingChangedOrNoSuchTrackSendsNothing) {
  // Track 1 already stands at 0 dB and no track has the id 77, so neither call may send a command
  // or record a step.
  play_tab(0);
  set(1, 0.0f);
  set(77, -6.0f);
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(labels(), std::vector<std::string>{"Opened"});
}

TEST_F(LiveVolume, ARecordingOrAnotherTabsMixIsRebuiltInsteadOfSentTo) {
  struct Row {
    std::size_t played_tab;
    bool recording;
  };
  for (const Row& row : {Row{1, false}, Row{0, true}}) {
    // Clearing on each pass makes the final count cover the last row alone.
    fx.playback.log.clear();
    play_tab(row.played_tab, row.recording);
    set(1, -10.0f - static_cast<float>(row.played_tab));
    EXPECT_TRUE(sent().empty()) << row.played_tab;
    // The volume differs between the rows, -11 and then -10, so the second pass is a real change
    // and is not dropped as equal. The edit reaches the document even though no command goes out.
    EXPECT_EQ(fx.tab(0).session()->tracks[0].strip.volume_db, -10.0f - static_cast<float>(row.played_tab));
    fx.update([](Editor& e, EditorContext&) { e.play.take.reset(); });
  }
  // The mix of this very tab, being recorded into, is rebuilt by the change hook.
  EXPECT_EQ(rebuilds(), 1);
}

TEST_F(LiveVolume, FiftyBalanceTicksAreFiftyCommandsOneStepAndNoRebuild) {
  play_tab(0);
  // The slider runs from 0.01 to 0.50 in steps of 0.01, all on one track, so every tick is a
  // change and all of them fold into one step.
  for (int tick = 1; tick <= 50; ++tick) {
    fx.run([&](Editor& e, EditorContext& cx) { e.set_track_pan_live(2, static_cast<float>(tick) / 100.0f, cx); });
  }
  // The commands are kept in a variable because a second sent() would find the queue empty.
  const std::vector<std::string> commands = sent();
  ASSERT_EQ(commands.size(), 50u);
  EXPECT_EQ(commands.front(), "11 0.010000 1") << "kind 11 with the track's position";
  EXPECT_EQ(commands.back(), "11 0.500000 1");
  EXPECT_EQ(rebuilds(), 0);
  EXPECT_EQ(labels(), (std::vector<std::string>{"Opened", "Left and right"}));
  EXPECT_FLOAT_EQ(fx.tab(0).session()->tracks[1].strip.pan, 0.5f);
  EXPECT_EQ(fx.read().play.player->source->step_id, fx.tab(0).document_revision);
}

TEST_F(LiveVolume, TheMasterVolumeIsSentAsKindFourteenWhileItsTabPlays) {
  play_tab(0);
  fx.run([](Editor& e, EditorContext& cx) { e.set_master_volume(-2.5f, cx); });
  fx.run([](Editor& e, EditorContext& cx) { e.set_master_volume(-3.0f, cx); });
  EXPECT_EQ(sent(), (std::vector<std::string>{"14 -2.500000 0", "14 -3.000000 0"}));
  EXPECT_EQ(labels(), (std::vector<std::string>{"Opened", "Master volume"}));
  EXPECT_EQ(rebuilds(), 0);

  // Replaces the player and the tap, so the commands read next belong to the mix of tab 1, while
  // the edit still goes to the active tab 0.
  play_tab(1);
  fx.run([](Editor& e, EditorContext& cx) { e.set_master_volume(-9.0f, cx); });
  EXPECT_TRUE(sent().empty()) << "another tab's mix plays";
  EXPECT_FLOAT_EQ(fx.tab(0).session()->master.volume_db, -9.0f);
}

// Mute and solo reach the playing mix as kinds 12 and 13 at the track's position, on or off,
// and the mix is not built again for the step they record.
TEST_F(LiveVolume, MuteAndSoloOfAPlayingTrackAreSentWithoutARebuild) {
  play_tab(0);
  // A playing status of 1 stands for a running mix and 0 for a paused one; the last part of this
  // test sets it back.
  status->playing.store(1);
  // Each toggle writes the switch's new state into this variable.
  bool state = false;
  fx.run([&](Editor& e, EditorContext& cx) { e.toggle_track_mute("Mute", 2, state, cx); });
  fx.run([&](Editor& e, EditorContext& cx) { e.toggle_track_solo("Solo", 2, state, cx); });
  fx.run([&](Editor& e, EditorContext& cx) { e.toggle_track_mute("Mute", 2, state, cx); });
  std::vector<std::string> commands;
  // Read straight from the tap, since a switch travels in the flag, which sent() leaves out.
  for (const engine::EngineCommand& c : tap->drain()) {
    commands.push_back(std::to_string(c.kind) + " flag " + std::to_string(c.flag) + " at " + std::to_string(c.word1));
  }
  // Switching off is the same kind with flag 0, and track id 2 again goes out as position 1.
  EXPECT_EQ(commands, (std::vector<std::string>{"12 flag 1 at 1", "13 flag 1 at 1", "12 flag 0 at 1"}));
  EXPECT_EQ(rebuilds(), 0);
  EXPECT_EQ(fx.read().play.player->source->step_id, fx.tab(0).document_revision);

  status->playing.store(0);
  fx.run([&](Editor& e, EditorContext& cx) { e.toggle_track_mute("Mute", 2, state, cx); });
  EXPECT_EQ(tap->drain().size(), 1u) << "a paused mix gets the switch as a slider's value";
  EXPECT_EQ(fx.read().play.player->source->step_id, fx.tab(0).document_revision);
}

TEST_F(LiveVolume, ASwitchReachesNeitherARecordingNorAnotherTabsMix) {
  struct Row {
    std::size_t played_tab;
    bool recording;
  };
  for (const Row& row : {Row{1, false}, Row{0, true}}) {
    play_tab(row.played_tab, row.recording);
    status->playing.store(1);
    bool state = false;
    fx.run([&](Editor& e, EditorContext& cx) { e.toggle_track_mute("Mute", 1, state, cx); });
    EXPECT_TRUE(state);
    EXPECT_TRUE(tap->drain().empty()) << row.played_tab;
    fx.update([](Editor& e, EditorContext&) { e.play.take.reset(); });
    // Toggles mute back off, so that the next row starts unmuted and its first toggle again
    // reports true.
    fx.run([&](Editor& e, EditorContext& cx) { e.toggle_track_mute("Mute", 1, state, cx); });
  }
}

}  // namespace
}  // namespace sound_app::editor
