// Applying and deleting favourites from the left panel's rows.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/testing/captured_log.h"
#include "base/testing/temp_folder.h"
#include "dsp/rack/favourites.h"
#include "editor/editor.h"
#include "editor/tests/editor_doubles.h"

namespace sound_app::editor {
namespace {

using dsp::RackEffectId;
using testing::EditorFixture;

// Every item the tests put in a favourite or a rack goes through normalize() here, so comparing a
// rack with a favourite's items compares normalized values on both sides.
dsp::RackItem item(RackEffectId fx) {
  dsp::RackItem made{fx, {}, true};
  made.normalize();
  return made;
}

dsp::Favourite favourite(std::string name, std::vector<RackEffectId> effects, bool built_in = false) {
  dsp::Favourite made;
  made.name = std::move(name);
  for (const RackEffectId fx : effects) made.items.push_back(item(fx));
  // The preset id is the only thing that sets a built-in favourite apart in these tests.
  // DeletingKeepsBuiltInPresetsAndWritesTheUsersOwn expects the entry carrying one to survive
  // remove(0) and to stay out of the stored file.
  if (built_in) made.preset_id = "preset";
  return made;
}

// Each test starts with the same four favourites in the editor's memory and a favourites file in a
// temporary folder. The helpers pass indices straight through, so the numbers in the tests are
// positions in the list built by the constructor: 0 to 3 are valid and 4 is the first stale one.
class Favourites : public ::testing::Test {
 protected:
  Favourites() {
    f.update([&](Editor& e, EditorContext&) {
      // Keep this order when adding entries. The tests use literal positions: 0 has the preset id,
      // 1 mixes both sorts of effect, 2 has only effects a track cannot take, and 3 is a single
      // Gate.
      e.favourites = {favourite("Built in", {RackEffectId::Compressor}, true),
                      favourite("Mixed", {RackEffectId::Compressor, RackEffectId::Stretch, RackEffectId::Limiter,
                                          RackEffectId::FadeIn, RackEffectId::Reverb}),
                      favourite("Offline", {RackEffectId::Reverse, RackEffectId::Normalize}),
                      favourite("Mine", {RackEffectId::Gate})};
      e.services.data_folder = data.path();
      e.favourites_file = std::make_unique<dsp::FavouritesFile>(data.path());
    });
  }
  void apply(std::size_t index) {
    f.update([&](Editor& e, EditorContext& cx) { e.apply_favourite(index, cx); });
  }
  void remove(std::size_t index) {
    f.update([&](Editor& e, EditorContext& cx) { e.remove_favourite(index, cx); });
  }
  // Reads the list in the editor's memory, not the file, so a test can tell a deletion that was
  // kept from one that was also written.
  std::vector<std::string> names() {
    std::vector<std::string> list;
    for (const dsp::Favourite& kept : f.read().favourites) list.push_back(kept.name);
    return list;
  }
  void select_track(std::uint64_t id) {
    f.update([&](Editor& e, EditorContext& cx) {
      // Starts from a fresh view, so the selected track is the only field that differs from the
      // defaults.
      document::ViewState view;
      view.selected_track = id;
      e.set_selection(view, cx);
    });
  }

  // Declared before the editor fixture because members are destroyed in reverse order: the editor,
  // which holds a favourites file in this folder, goes first.
  base::testing::TempFolder data;
  EditorFixture f;
};

TEST_F(Favourites, OnAFileTheRackTakesTheFavouritesItemsWhateverItHeld) {
  document::DocumentTab tab = testing::file_tab(480);
  // The rack starts with an Echo so that replacing its items gives a different result from
  // appending to them.
  tab.rack = {item(RackEffectId::Echo)};
  f.open(std::move(tab));
  apply(1);
  EXPECT_EQ(f.tab(0).rack, f.read().favourites[1].items);
  EXPECT_EQ(f.read().right_panel_page, kEffectsPage);
  EXPECT_EQ(f.notice_texts(), (std::vector<std::string>{"Mixed is in the effect rack. Preview it, then apply."}));
  // The one step is the state the file was opened with; filling the rack adds nothing to the
  // history.
  EXPECT_EQ(f.tab(0).history.steps.size(), 1u);
}

TEST_F(Favourites, OnASessionTrackOnlyTheRealTimeEffectsAreAppendedAsOneStep) {
  f.open(testing::session_tab(2));
  // The second track is the selected one, so the check on the first at the end shows that an
  // unselected track is left alone.
  select_track(f.tab(0).session()->tracks[1].id);
  apply(1);
  const session::Track& track = f.tab(0).session()->tracks[1];
  // Five effects less the two left out give three inserts. This is an ASSERT because inserts[2] is
  // read next.
  ASSERT_EQ(track.inserts.size(), 3u);
  EXPECT_EQ(track.inserts[0].effect.kind(), session::EffectKind::Compressor);
  EXPECT_EQ(track.inserts[2].effect.kind(), session::EffectKind::Reverb);
  for (const session::Insert& insert : track.inserts) EXPECT_TRUE(insert.enabled);
  EXPECT_EQ(f.tab(0).history.current_step().label.text(), "Track effects");
  EXPECT_EQ(f.tab(0).history.steps.size(), 2u);
  EXPECT_EQ(f.notice_texts(), (std::vector<std::string>{"2 effects change the length and were left out of the track."}));
  EXPECT_TRUE(f.tab(0).session()->tracks[0].inserts.empty());
}

TEST_F(Favourites, AFavouriteWithoutRealTimeEffectsRecordsNoStep) {
  f.open(testing::session_tab(1));
  select_track(f.tab(0).session()->tracks[0].id);
  apply(2);
  // Both effects of this favourite are left out, so nothing is appended and the history keeps only
  // its opening step, yet the notice still explains why.
  EXPECT_EQ(f.tab(0).history.steps.size(), 1u);
  EXPECT_EQ(f.notice_texts(), (std::vector<std::string>{"2 effects change the length and were left out of the track."}));
}

TEST_F(Favourites, ASessionWithoutASelectedTrackAsksForOne) {
  f.open(testing::session_tab(1));
  // The session has a single track, but it is not picked on the user's behalf; without a selection
  // the track and its history stay as they are.
  apply(3);
  EXPECT_EQ(f.notice_texts(), (std::vector<std::string>{"Select a track first."}));
  EXPECT_EQ(f.tab(0).history.steps.size(), 1u);
}

TEST_F(Favourites, WithoutATabThePanelSwitchesAndTheRackNoticeShows) {
  apply(3);
  EXPECT_EQ(f.read().right_panel_page, kEffectsPage);
  EXPECT_EQ(f.notice_texts(), (std::vector<std::string>{"Mine is in the effect rack. Preview it, then apply."}));
}

TEST_F(Favourites, AStaleIndexDoesNothing) {
  f.open(testing::file_tab(480));
  apply(4);
  remove(4);
  EXPECT_TRUE(f.tab(0).rack.empty());
  EXPECT_EQ(names().size(), 4u);
  EXPECT_TRUE(f.notices.shown.empty());
}

TEST_F(Favourites, DeletingKeepsBuiltInPresetsAndWritesTheUsersOwn) {
  remove(0);
  // Refusing the first removal keeps the positions unchanged, so index 2 below is still "Offline".
  EXPECT_EQ(names(), (std::vector<std::string>{"Built in", "Mixed", "Offline", "Mine"}));
  remove(2);
  EXPECT_EQ(names(), (std::vector<std::string>{"Built in", "Mixed", "Mine"}));
  std::vector<std::string> stored;
  // A second FavouritesFile on the same folder reads what was really written. "Built in" is
  // missing from it although it is still in the editor's list.
  for (const dsp::Favourite& kept : dsp::FavouritesFile(data.path()).read()) stored.push_back(kept.name);
  EXPECT_EQ(stored, (std::vector<std::string>{"Mixed", "Mine"}));
  EXPECT_TRUE(f.notices.shown.empty());
}

TEST_F(Favourites, AFailedWriteKeepsTheDeletionLogsAndSaysSo) {
  // A directory under the file's own name makes the write fail while the folder around it stays
  // usable.
  std::filesystem::create_directory(data.path() / "favourites.json");
  base::testing::CapturedLog log(base::log::Level::Warn);
  remove(3);
  // The entry stays deleted in memory even though the file could not be updated.
  EXPECT_EQ(names(), (std::vector<std::string>{"Built in", "Mixed", "Offline"}));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("[WARN sound_app::editor::panels] favourites could not be saved: "), std::string::npos);
  ASSERT_EQ(f.notices.shown.size(), 1u);
  EXPECT_TRUE(f.notices.shown[0].error);
  EXPECT_TRUE(f.notices.shown[0].message.starts_with("Saving failed: ")) << f.notices.shown[0].message;
}

}  // namespace
}  // namespace sound_app::editor
