// The mixer's and the track settings' controls on a session: the room send with its shared room,
// ducking, a track's kind and crossfade, each a step of its own or one merged step per drag.

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "editor/tests/editor_doubles.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;

// Drives the editor's mixer and track-setting calls on an open session of two tracks, then checks
// both the stored session and the history. Changes go in through fx.run(), and session() and
// track() fetch the current session anew on each call, so a result is read after the edit it
// belongs to. Calls name a track by id, 7 or 8, or act on the selected one, while track() takes an
// index, 0 or 1. labels() shows how edits merged: a drag adds one label after "Opened", however
// many values it passed through.
struct MixerControls : ::testing::Test {
  MixerControls() { fx.open(testing::session_of_clips({{}, {}})); }
  const session::Session& session() { return *fx.tab(0).session(); }
  const session::Track& track(std::size_t index) { return session().tracks[index]; }
  void send(std::uint64_t track_id, float level) {
    fx.run([&](Editor& e, EditorContext& cx) { e.set_room_send(track_id, level, cx); });
  }
  // set_track_ducking and set_selected_track_kind take no track id, so a test has to call this
  // first. It changes only the tab's view and adds no history step.
  void select(std::uint64_t track_id) {
    fx.update([&](Editor& e, EditorContext&) { e.active()->view.selected_track = track_id; });
  }
  std::vector<std::string> labels() {
    std::vector<std::string> out;
    for (const auto& step : fx.tab(0).history.steps) out.push_back(std::string(step.label.text()));
    return out;
  }
  EditorFixture fx;
};

TEST_F(MixerControls, TheFirstSendMakesTheSharedRoomAndTheNextTrackUsesIt) {
  send(7, -12.0f);
  ASSERT_EQ(session().buses.size(), 1u);
  // This reference is used only up to the second send, because that send changes the session and
  // may leave it pointing at an older one.
  const session::Bus& room = session().buses[0];
  EXPECT_EQ(room.name, "Shared room");
  EXPECT_EQ(room.id, 100u);
  ASSERT_EQ(room.inserts.size(), 1u);
  EXPECT_TRUE(room.inserts[0].enabled);
  EXPECT_TRUE(room.inserts[0].automation.empty());
  // Full wet and no dry: the bus returns only the reverberation, since a track's direct sound
  // normally reaches the mix by its own path and would be doubled here.
  EXPECT_EQ(room.inserts[0].effect, session::Effect(session::Reverb{.room = 0.6f,
                                                                    .damping = 0.4f,
                                                                    .predelay_ms = 20.0f,
                                                                    .width = 1.0f,
                                                                    .wet = 1.0f,
                                                                    .dry = 0.0f}));
  EXPECT_TRUE(room.sends.empty());
  ASSERT_EQ(track(0).sends.size(), 1u);
  // The send refers to its bus by id, 100, not by its place in the list.
  EXPECT_EQ(track(0).sends[0], (session::Send{100, -12.0f, false, {}}));
  send(8, -3.0f);
  EXPECT_EQ(session().buses.size(), 1u);
  EXPECT_EQ(track(1).sends.at(0).bus, 100u);
  EXPECT_EQ(labels(), (std::vector<std::string>{"Opened", "Room send", "Room send"})) << "one step per track";
}

TEST_F(MixerControls, ASendIsHeldToItsRangeAndADragIsOneStep) {
  struct Row {
    float level;
    std::vector<float> stored;
  };
  // The rows run on one track in sequence. 12 is cut to the top of the range, 6; -59.999996 is the
  // nearest float above -60 and is still stored; -60 and below remove the send; -20 then brings it
  // back.
  for (const Row& row : {Row{12.0f, {6.0f}}, Row{-59.999996f, {-59.999996f}}, Row{-60.0f, {}}, Row{-80.0f, {}},
                         Row{-20.0f, {-20.0f}}}) {
    SCOPED_TRACE(row.level);
    send(7, row.level);
    // Gathering the levels in a list lets one comparison cover a missing send, a single one and an
    // unwanted duplicate.
    std::vector<float> stored;
    for (const session::Send& s : track(0).sends) stored.push_back(s.level_db);
    EXPECT_EQ(stored, row.stored);
  }
  // The five calls merge into one step although the send was removed and made again on the way.
  EXPECT_EQ(labels(), (std::vector<std::string>{"Opened", "Room send"}));
}

TEST_F(MixerControls, ASilentSendWithoutABusMakesNoRoom) {
  // -60 is itself silent, so neither level has anything to send: no bus, no send and no step come
  // of it.
  for (const float level : {-60.0f, -80.0f}) {
    SCOPED_TRACE(level);
    send(7, level);
    EXPECT_TRUE(session().buses.empty());
    EXPECT_TRUE(track(0).sends.empty());
  }
  EXPECT_EQ(labels(), std::vector<std::string>{"Opened"});
}

TEST_F(MixerControls, AnExistingFirstBusIsTheRoomAsItIs) {
  // The bus is committed straight to the document, without inserts, so that any reverb found on it
  // later could only come from the send.
  fx.update([](Editor& e, EditorContext& cx) {
    document::DocumentTab& tab = *e.active();
    document::Document next = tab.document();
    session::Bus plain;
    plain.id = 50;
    plain.name = "Plain";
    std::get<session::Session>(next.body).buses.push_back(plain);
    // ASSERT_TRUE inside a lambda leaves only the lambda; the test body would carry on after a
    // failure here.
    ASSERT_TRUE(tab.commit(std::move(next), std::string_view("Bus"), tab.view, now(cx)).has_value());
  });
  send(8, -6.0f);
  ASSERT_EQ(session().buses.size(), 1u);
  EXPECT_TRUE(session().buses[0].inserts.empty());
  EXPECT_EQ(track(1).sends.at(0).bus, 50u);
}

// A send for a track that is not there makes no room either.
TEST_F(MixerControls, AnUnknownTrackOrASingleFileGetsNothing) {
  // 77 is the id of neither track.
  send(77, -6.0f);
  EXPECT_TRUE(session().buses.empty());
  EXPECT_EQ(labels(), std::vector<std::string>{"Opened"});
  // The opened file becomes the active tab, so the next calls meet a document that has neither
  // tracks nor a master.
  fx.open(testing::file_tab(100));
  fx.run([](Editor& e, EditorContext& cx) {
    e.set_room_send(7, -6.0f, cx);
    e.set_master_volume(-3.0f, cx);
  });
  EXPECT_EQ(fx.tab(1).history.steps.size(), 1u);
  EXPECT_TRUE(fx.notices.shown.empty());
}

TEST_F(MixerControls, DuckingIsOnOnlyAboveFourTenthsOfADecibelAndKeepsItsAmountOff) {
  select(8);
  struct Row {
    float amount;
    bool on;
  };
  // The limit is exclusive: 0.5 is on, while 0.4 is off just like 0.3. An off row still stores its
  // amount, so ducking has a value in each row and only its `on` flag tells the state.
  for (const Row& row : {Row{0.5f, true}, Row{0.3f, false}, Row{0.4f, false}, Row{6.0f, true}}) {
    SCOPED_TRACE(row.amount);
    fx.run([&](Editor& e, EditorContext& cx) { e.set_track_ducking(row.amount, cx); });
    ASSERT_TRUE(track(1).ducking.has_value());
    EXPECT_EQ(track(1).ducking->on, row.on);
    EXPECT_FLOAT_EQ(track(1).ducking->amount_db, row.amount);
  }
  EXPECT_EQ(labels(), (std::vector<std::string>{"Opened", "Track effects"}));
}

TEST_F(MixerControls, MusicDucksAtTenDecibelsAndOtherKindsDoNot) {
  select(7);
  const auto choose = [&](session::TrackKind kind) {
    fx.run([&](Editor& e, EditorContext& cx) { e.set_selected_track_kind(kind, cx); });
  };
  // Ducking is turned on by hand at 4 first, to tell an amount that was kept from the 10 that
  // choosing Music sets when ducking is off.
  fx.run([](Editor& e, EditorContext& cx) { e.set_track_ducking(4.0f, cx); });
  choose(session::TrackKind::Music);
  EXPECT_FLOAT_EQ(track(0).ducking->amount_db, 4.0f) << "ducking that is on stays as it is";
  choose(session::TrackKind::Dialogue);
  EXPECT_FALSE(track(0).ducks());
  EXPECT_FLOAT_EQ(track(0).ducking->amount_db, 4.0f) << "off, with its amount";
  choose(session::TrackKind::Music);
  ASSERT_TRUE(track(0).ducks());
  EXPECT_FLOAT_EQ(track(0).ducking->amount_db, 10.0f) << "not the old amount";
  EXPECT_EQ(track(0).kind, session::TrackKind::Music);
  choose(session::TrackKind::Ambience);
  EXPECT_FALSE(track(0).ducks());
  // Unlike slider values, choices of kind do not merge: four choices leave four steps.
  EXPECT_EQ(labels(), (std::vector<std::string>{"Opened", "Track effects", "Track kind", "Track kind", "Track kind",
                                                "Track kind"}));
}

TEST_F(MixerControls, TheMasterVolumeDragIsOneStep) {
  for (float volume : {-1.0f, -2.0f, -3.0f}) {
    fx.run([&](Editor& e, EditorContext& cx) { e.set_master_volume(volume, cx); });
  }
  EXPECT_FLOAT_EQ(session().master.volume_db, -3.0f);
  EXPECT_EQ(labels(), (std::vector<std::string>{"Opened", "Master volume"}));
  // A value that is not a number does not pass the session's check: a plain notice says so.
  fx.run([](Editor& e, EditorContext& cx) { e.set_master_volume(std::numeric_limits<float>::quiet_NaN(), cx); });
  // The refused value leaves the last good one, -3, in place.
  EXPECT_FLOAT_EQ(session().master.volume_db, -3.0f);
  ASSERT_EQ(fx.notices.shown.size(), 1u);
  EXPECT_FALSE(fx.notices.shown[0].error);
}

}  // namespace
}  // namespace sound_app::editor
