// The track menu's duplicate and delete: a copy with ids of its own right after its track, and
// a removal that takes unused media with it, each one undo step.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>
#include <vector>

#include "editor/tests/editor_doubles.h"
#include "texts/lookup.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;
using testing::media_clip;

// Reads the first tab, which must hold a session because the pointer is dereferenced unchecked.
const session::Session& session_of(EditorFixture& fx) { return *fx.tab(0).session(); }

std::vector<std::string> names(EditorFixture& fx) {
  std::vector<std::string> out;
  for (const session::Track& track : session_of(fx).tracks) out.push_back(track.name);
  return out;
}

// Five named tracks (ids 7 to 11); the third holds two clips of medium 1 and is armed.
document::DocumentTab five_tracks(std::uint64_t next_id = 100) {
  document::DocumentTab tab =
      testing::session_of_clips({{}, {}, {media_clip(20, 0, 100), media_clip(21, 200, 50)}, {}, {}});
  // The names and the armed flag are set on a copy of the document, and a new tab is made from it.
  // Its history therefore starts at one step, which the step counts below rely on.
  document::Document doc = tab.document();
  auto& s = std::get<session::Session>(doc.body);
  for (std::size_t i = 0; i < s.tracks.size(); ++i) s.tracks.edit(i).name = "T" + std::to_string(i + 1);
  s.tracks.edit(2).armed = true;
  // The default of 100 lies above the track ids 7 to 11 and the clip ids 20 and 21, so ids given
  // out later are easy to tell apart and cannot clash with them.
  s.next_id = next_id;
  document::DocumentTab made =
      document::DocumentTab::new_head(std::move(doc), std::nullopt, document::SaveFormat::session(), "s", {});
  made.missing_media = {1};
  return made;
}

struct TrackMenuEdits : ::testing::Test {
  void duplicate(std::uint64_t id) { fx.run([&](Editor& e, EditorContext& cx) { e.duplicate_track(id, cx); }); }
  void remove(std::uint64_t id) { fx.run([&](Editor& e, EditorContext& cx) { e.delete_track(id, cx); }); }
  std::size_t steps() { return fx.tab(0).history.steps.size(); }
  EditorFixture fx;
};

TEST_F(TrackMenuEdits, ACopyComesRightAfterItsTrackWithIdsOfItsOwn) {
  fx.open(five_tracks());
  fx.update([](Editor& e, EditorContext&) { e.active()->view.selected_clips = {20}; });
  // Id 9 is the third track, at index 2, so its copy is expected at index 3 and T4 and T5 move
  // down by one.
  duplicate(9);
  EXPECT_EQ(names(fx), (std::vector<std::string>{"T1", "T2", "T3", "T3 copy", "T4", "T5"}));
  const session::Track& source = session_of(fx).tracks[2];
  const session::Track& copy = session_of(fx).tracks[3];
  // The copy takes the clips and their places but not the armed state, which stays with the
  // source.
  EXPECT_FALSE(copy.armed);
  EXPECT_TRUE(source.armed);
  std::set<std::uint64_t> ids;
  for (const session::Track& track : session_of(fx).tracks) {
    ids.insert(track.id);
    for (const session::Clip& clip : track.clips) ids.insert(clip.id);
  }
  EXPECT_EQ(ids.size(), 10u) << "six tracks and four clips, all different";
  // Ids are given out from next_id in order: 100 to the track, 101 and 102 to its clips, which
  // leaves next_id at 103.
  EXPECT_EQ(copy.id, 100u);
  ASSERT_EQ(copy.clips.size(), 2u);
  EXPECT_EQ(copy.clips[0].id, 101u) << "clip ids in clip order";
  EXPECT_EQ(copy.clips[1].id, 102u);
  EXPECT_EQ(copy.clips[1].start, 200u);
  EXPECT_FALSE(copy.clips.same_list(source.clips)) << "clips of its own";
  EXPECT_EQ(fx.tab(0).view.selected_track, 100u);
  EXPECT_EQ(fx.tab(0).view.selected_clips, std::vector<std::uint64_t>{20}) << "the source's clips stay selected";
  EXPECT_EQ(fx.tab(0).history.current_step().label.text(), "Duplicate track");
  EXPECT_EQ(session_of(fx).next_id, 103u);
}

// Zero is skipped as an id. Track 7 has no clips, so the copy itself takes the first id given out.
TEST_F(TrackMenuEdits, TheFirstIdOfASessionWhoseNextIdIsZeroIsOne) {
  fx.open(five_tracks(0));
  duplicate(7);
  EXPECT_EQ(session_of(fx).tracks[1].id, 1u);
}

TEST_F(TrackMenuEdits, TheCopysNameFollowsTheLanguage) {
  // The suffix is written into the name when the copy is made, so the language has to be set
  // before duplicating.
  fx.h.set_language(l10n::Language::de);
  fx.open(five_tracks());
  duplicate(7);
  EXPECT_EQ(session_of(fx).tracks[1].name, "T1 Kopie");
}

TEST_F(TrackMenuEdits, DeletingTheOnlyUserOfAMediumRemovesItAndUndoBringsBothBack) {
  fx.open(five_tracks());
  // The selection points at the track and the two clips about to go. The checks below make sure
  // that no id of a removed item is left in the view.
  fx.update([](Editor& e, EditorContext&) {
    e.active()->view.selected_track = 9;
    e.active()->view.selected_clips = {20, 21};
  });
  remove(9);
  EXPECT_EQ(names(fx), (std::vector<std::string>{"T1", "T2", "T4", "T5"}));
  // Both clips that use medium 1 are on the deleted track, so the medium goes in the same step,
  // and a single undo brings back the track and the medium.
  EXPECT_TRUE(session_of(fx).media.empty());
  EXPECT_FALSE(fx.tab(0).view.selected_track.has_value());
  EXPECT_TRUE(fx.tab(0).view.selected_clips.empty());
  EXPECT_EQ(fx.tab(0).history.current_step().label.text(), "Delete track");
  fx.run([](Editor& e, EditorContext& cx) { e.undo_redo(true, cx); });
  EXPECT_EQ(names(fx).size(), 5u);
  EXPECT_EQ(session_of(fx).media.size(), 1u);
}

TEST_F(TrackMenuEdits, UnknownTracksAndSingleFilesRecordNothing) {
  fx.open(five_tracks());
  duplicate(77);
  remove(77);
  EXPECT_EQ(steps(), 1u) << "every medium is used, so nothing changed";
  // The file opens as a second tab, hence tab(1) below. It has no tracks, so both commands leave
  // its history alone and show no notice.
  fx.open(testing::file_tab(100));
  fx.run([](Editor& e, EditorContext& cx) {
    e.duplicate_track(7, cx);
    e.delete_track(7, cx);
  });
  EXPECT_EQ(fx.tab(1).history.steps.size(), 1u);
  EXPECT_TRUE(fx.notices.shown.empty());
}

TEST_F(TrackMenuEdits, DeletingAnUnknownTrackStillPrunesUnusedMedia) {
  document::DocumentTab tab = five_tracks();
  document::Document doc = tab.document();
  // No clip uses medium 2. The tab is then made anew, so this medium belongs to the opening step
  // and adds none of its own.
  std::get<session::Session>(doc.body).media.push_back(testing::media_ref(2, "/media/unused.wav", 10));
  fx.open(document::DocumentTab::new_head(std::move(doc), std::nullopt, document::SaveFormat::session(), "s", {}));
  remove(77);
  // The track is not found, yet dropping medium 2 changes the document, and that is recorded as
  // one step. Medium 1 stays because clips 20 and 21 use it.
  EXPECT_EQ(steps(), 2u);
  ASSERT_EQ(session_of(fx).media.size(), 1u);
  EXPECT_EQ(session_of(fx).media[0].id, 1u);
  EXPECT_EQ(names(fx).size(), 5u);
}

}  // namespace
}  // namespace sound_app::editor
