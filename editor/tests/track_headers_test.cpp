// A session track's header: mute and solo, heard at once by the mix that plays the session,
// and a press that selects or renames the track.

#include <gtest/gtest.h>

#include "editor/editor.h"
#include "editor/play/editor_play.h"
#include "editor/tests/editor_doubles.h"
#include "engine/play/tests/play_doubles.h"
#include "engine/tests/fake_devices.h"
#include "ui/kit/layers.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;

// Drives mute, solo and header presses through the editor's own click methods, with real playback
// code on fake devices.
class TrackHeaders : public ::testing::Test {
 protected:
  // The tracks get the ids 7 and 8 in rows 0 and 1. Track 7 holds the one clip, so it is the track
  // the playing mix is tested with.
  void open() { fx.open(testing::session_of_clips({{testing::media_clip(1, 0, 480000)}, {}})); }
  void mute(std::uint64_t track) { fx.run([&](Editor& e, EditorContext& cx) { e.click_track_mute(track, cx); }); }
  void solo(std::uint64_t track) { fx.run([&](Editor& e, EditorContext& cx) { e.click_track_solo(track, cx); }); }
  const session::Strip& strip(std::size_t row) { return fx.tab(0).session()->tracks[row].strip; }

  // Set before the editor is built. Like the fake devices, it is declared ahead of the fixture and
  // so is still there while the fixture is destroyed.
  play::testing::ScopedEnvironment no_audio{"SOUND_NO_AUDIO", "1"};
  engine::testing::FakeDeviceLibrary devices;
  EditorFixture fx{{.real_playback = true, .devices = &devices}};
};

TEST_F(TrackHeaders, MuteAndSoloAreOneStepEach) {
  open();
  mute(8);
  EXPECT_TRUE(strip(1).mute);
  EXPECT_EQ(fx.tab(0).history.current_step().label.text(), "Mute");
  solo(7);
  EXPECT_TRUE(strip(0).solo);
  EXPECT_EQ(fx.tab(0).history.current_step().label.text(), "Solo");
  mute(8);
  EXPECT_FALSE(strip(1).mute);
  // The opening step, mute, solo and the second mute make four: switching mute off is a step of
  // its own, not an undo of the first.
  EXPECT_EQ(fx.tab(0).history.steps.size(), 4u);
  mute(99);  // a stale track
  EXPECT_EQ(fx.tab(0).history.steps.size(), 4u);
}

TEST_F(TrackHeaders, AMuteWhileTheSessionPlaysReachesItsMixWithoutBuildingItAgain) {
  open();
  fx.run([](Editor& e, EditorContext& cx) { e.play_pause(cx); });
  ASSERT_TRUE(fx.read().play.player && fx.read().play.player->source);
  ASSERT_TRUE(fx.read().play.player->status().playing.load());
  // The counter is read once playback runs, so preparing the session to play is already in it and
  // a further rise could only come from the mute.
  const std::uint64_t compiles = fx.read().play.latest_prepare;
  mute(7);
  EXPECT_EQ(fx.read().play.latest_prepare, compiles);
  // The mute makes a new document revision. The running source and the prepared playback must both
  // carry it, or they would still be marked with the revision before the mute.
  EXPECT_EQ(fx.read().play.player->source->step_id, fx.tab(0).document_revision);
  ASSERT_TRUE(fx.read().prepared_playback);
  EXPECT_EQ(fx.read().prepared_playback->document_revision, fx.tab(0).document_revision);
}

TEST_F(TrackHeaders, AMuteOfASessionThatIsNotPlayingOnlyRecordsTheStep) {
  // The file becomes tab 0 and the session tab 1, so the session is the tab that was not played.
  fx.open(testing::file_tab(96000));
  fx.run([](Editor& e, EditorContext& cx) { e.play_pause(cx); });
  open();  // another tab; the file stopped playing when it opened
  const std::uint64_t compiles = fx.read().play.latest_prepare;
  fx.run([](Editor& e, EditorContext& cx) {
    e.active_tab = 1;
    e.click_track_mute(7, cx);
  });
  EXPECT_TRUE(fx.read().tabs[1].session()->tracks[0].strip.mute);
  EXPECT_EQ(fx.read().play.latest_prepare, compiles);
}

TEST_F(TrackHeaders, APressSelectsTheTrackAndADoubleClickRenamesIt) {
  open();
  // The second argument is the click count: 1 selects the track, 2 selects it and opens the rename
  // sheet. The unknown id 99 leaves the selection on 7.
  fx.run([](Editor& e, EditorContext& cx) { e.click_track_header(8, 1, cx); });
  EXPECT_EQ(fx.tab(0).view.selected_track, 8u);
  EXPECT_EQ(ui::kit::open_sheet_count(fx.h.window()), 0u);
  fx.run([](Editor& e, EditorContext& cx) { e.click_track_header(7, 2, cx); });
  EXPECT_EQ(fx.tab(0).view.selected_track, 7u);
  EXPECT_EQ(ui::kit::open_sheet_count(fx.h.window()), 1u);
  fx.run([](Editor& e, EditorContext& cx) { e.click_track_header(99, 1, cx); });
  EXPECT_EQ(fx.tab(0).view.selected_track, 7u);
}

}  // namespace
}  // namespace sound_app::editor
