// What the name sheet's OK does with the name: a track's or a marker's "Rename" step, or a new
// favourite from the active file's rack, kept in favourites.json.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "base/testing/captured_log.h"
#include "base/testing/temp_folder.h"
#include "dsp/rack/favourites.h"
#include "editor/tests/editor_doubles.h"
#include "ui/kit/layers.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;

// Passes names to the editor's apply_name() and checks where they end up. The kind decides what
// the target number means: a track's id, a marker's index, or nothing for a favourite, where the
// tests pass 0. Track and marker names become "Rename" steps of the active document. A favourite
// instead copies the active tab's rack into the editor's list, adds no step, and reaches the disk
// only after keep_favourites() has set a folder.
std::vector<std::string> marker_names(const document::DocumentTab& tab) {
  std::vector<std::string> names;
  for (const session::Marker& marker : *std::get<document::SoundFile>(tab.document().body).markers) {
    names.push_back(marker.name);
  }
  return names;
}

struct NameResults : ::testing::Test {
  void name(sheets::NameKind kind, std::uint64_t target, std::string text) {
    fx.run([&](Editor& e, EditorContext& cx) { e.apply_name(kind, target, text, cx); });
  }
  // Favourites kept in a data folder of the test's own.
  void keep_favourites() {
    // The favourites file and the editor's data folder must point to the same place. Without this
    // call favourites live only in memory.
    fx.update([&](Editor& e, EditorContext&) {
      e.favourites_file = std::make_unique<dsp::FavouritesFile>(data_folder.path());
      e.services.data_folder = data_folder.path();
    });
  }
  // Counts tab 0 only; a test that opens a second tab reads that one's history itself.
  std::size_t steps() { return fx.tab(0).history.steps.size(); }

  EditorFixture fx;
  base::testing::TempFolder data_folder;
};

TEST_F(NameResults, ATrackIsRenamedAsOneStepAndStaleTargetsChangeNothing) {
  fx.open(testing::session_tab(3));
  // The id is read from the session because tracks are renamed by id, not by index.
  const std::uint64_t second = fx.tab(0).session()->tracks[1].id;
  name(sheets::NameKind::Track, second, " Voice  ");
  EXPECT_EQ(fx.tab(0).session()->tracks[1].name, " Voice  ") << "used as entered";
  EXPECT_EQ(fx.tab(0).history.current_step().label.text(), "Rename");
  EXPECT_EQ(steps(), 2u);
  // No track has id 999, so the count stays at two: the opening and the one rename.
  name(sheets::NameKind::Track, 999, "Nobody");
  EXPECT_EQ(steps(), 2u);
  // The user switched to a single file while the sheet was open.
  fx.open(testing::file_tab(100));
  // The id still exists in tab 0, but the name goes to the active tab, a single file without
  // tracks.
  name(sheets::NameKind::Track, second, "Elsewhere");
  EXPECT_EQ(fx.tab(1).history.steps.size(), 1u);
  EXPECT_TRUE(fx.notices.shown.empty());
}

TEST_F(NameResults, AMarkerKeepsItsPlaceAndAStaleIndexRecordsNothing) {
  fx.open(testing::tab_of(dsp::AudioBuffer::silent(48000, 1, 4800),
                          {{"B", 100, 0, {}}, {"A", 100, 0, {}}, {"C", 300, 0, {}}}));
  // Index 1 is A, which starts at 100 like B. Since equal starts keep their order, the renamed
  // marker stays between B and C.
  name(sheets::NameKind::Marker, 1, "Z");
  EXPECT_EQ(marker_names(fx.tab(0)), (std::vector<std::string>{"B", "Z", "C"})) << "sorted by start only, stably";
  EXPECT_EQ(fx.tab(0).history.current_step().label.text(), "Rename");
  // With three markers, 3 is the first index past the end, and UINT64_MAX is one that would wrap
  // to 0 if 1 were added.
  name(sheets::NameKind::Marker, 3, "Gone");
  name(sheets::NameKind::Marker, UINT64_MAX, "Gone");
  EXPECT_EQ(steps(), 2u);
}

TEST_F(NameResults, AFavouriteTakesTheRacksItemsAndIsWritten) {
  keep_favourites();
  document::DocumentTab tab = testing::file_tab(100);
  // The two items differ in effect and in their last flag, so comparing the racks also shows that
  // the flag is copied.
  tab.rack = {dsp::RackItem{dsp::RackEffectId::FadeIn, {}, true}, dsp::RackItem{dsp::RackEffectId::FadeOut, {}, false}};
  fx.open(std::move(tab));
  // The list may hold entries already, so the test counts from here instead of expecting exactly
  // one.
  const std::size_t before = fx.read().favourites.size();
  name(sheets::NameKind::Favourite, 0, "Soft edges");
  ASSERT_EQ(fx.read().favourites.size(), before + 1);
  const dsp::Favourite& made = fx.read().favourites.back();
  EXPECT_EQ(made.name, "Soft edges");
  EXPECT_EQ(made.items, fx.tab(0).rack);
  EXPECT_FALSE(made.preset_id.has_value());
  EXPECT_EQ(fx.notice_texts(), std::vector<std::string>{"Saved as a favourite: Soft edges"});
  EXPECT_FALSE(fx.notices.shown.back().error);
  // Reading the folder again proves what was written, independently of the list in memory.
  const dsp::FavouritesRead stored = dsp::read_favourites(data_folder.path());
  ASSERT_EQ(stored.favourites.size(), 1u);
  EXPECT_EQ(stored.favourites[0].name, "Soft edges");
  EXPECT_EQ(stored.favourites[0].items.size(), 2u);
  EXPECT_EQ(steps(), 1u) << "no undo step";
}

TEST_F(NameResults, AFavouriteWithoutATabHasNoItemsAndWithoutAFolderIsNotWritten) {
  // Neither a tab nor keep_favourites() comes first: the rack counts as empty, and the favourite
  // is still announced as saved.
  name(sheets::NameKind::Favourite, 0, "Empty");
  EXPECT_TRUE(fx.read().favourites.back().items.empty());
  EXPECT_EQ(fx.notice_texts(), std::vector<std::string>{"Saved as a favourite: Empty"});
  EXPECT_FALSE(std::filesystem::exists(data_folder.path() / "favourites.json"));
}

// A favourite the file could not keep, or would drop when read again, is not called saved.
TEST_F(NameResults, AFavouriteThatCannotBeKeptSaysWhy) {
  keep_favourites();
  // A folder bearing the file's name makes the write fail.
  std::filesystem::create_directories(data_folder.path() / "favourites.json");
  // The capture must exist before the name is applied, or the warning would be missed.
  base::testing::CapturedLog log{base::log::Level::Warn};
  name(sheets::NameKind::Favourite, 0, "Folder in the way");
  ASSERT_EQ(fx.notices.shown.size(), 1u);
  EXPECT_TRUE(fx.notices.shown[0].error);
  EXPECT_TRUE(fx.notices.shown[0].message.starts_with("Saving failed: ")) << fx.notices.shown[0].message;
  EXPECT_EQ(fx.read().favourites.back().name, "Folder in the way") << "kept for this run";
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.lines[0].starts_with("[WARN sound_app::editor::sheets] favourites could not be saved: "))
      << log.lines[0];
}

TEST_F(NameResults, FavouritesPastTheFilesLimitsAreRefused) {
  keep_favourites();
  fx.update([](Editor& e, EditorContext&) {
    // Adds a full set of 500 favourites without a preset id, on top of whatever the list held.
    for (std::size_t i = 0; i < dsp::kMaxFavourites; ++i) e.favourites.push_back({"Own", {}, std::nullopt});
  });
  const std::size_t full = fx.read().favourites.size();
  name(sheets::NameKind::Favourite, 0, "One too many");
  EXPECT_EQ(fx.read().favourites.size(), full);
  EXPECT_EQ(fx.notice_texts(), std::vector<std::string>{"Saving failed: there are already 500 favourites"});
  EXPECT_TRUE(fx.notices.shown.back().error);

  // Frees one place, so that the next refusal can only come from the number of effects.
  fx.update([](Editor& e, EditorContext&) { e.favourites.resize(e.favourites.size() - 1); });
  document::DocumentTab tab = testing::file_tab(100);
  // One item over the limit: 65 effects where 64 are allowed.
  tab.rack.assign(dsp::kMaxFavouriteItems + 1, dsp::RackItem{dsp::RackEffectId::FadeIn, {}, true});
  fx.open(std::move(tab));
  name(sheets::NameKind::Favourite, 0, "Too long");
  EXPECT_EQ(fx.notices.shown.back().message, "Saving failed: a favourite holds at most 64 effects");
  EXPECT_EQ(fx.read().favourites.size(), full - 1);
  // Exactly 64 effects fit, and the favourite takes the one free place, so both limits are
  // inclusive.
  fx.update([](Editor& e, EditorContext&) { e.active()->rack.resize(dsp::kMaxFavouriteItems); });
  name(sheets::NameKind::Favourite, 0, "Just fits");
  EXPECT_EQ(fx.notices.shown.back().message, "Saved as a favourite: Just fits");
}

TEST_F(NameResults, TheRacksFavouriteButtonProposesANumberedName) {
  // No tab is open, yet the name sheet still comes up with its proposal.
  fx.run([](Editor& e, EditorContext& cx) { e.save_rack_as_favourite(cx); });
  EXPECT_EQ(ui::kit::open_sheet_count(fx.h.window()), 1u);
  EXPECT_EQ(fx.h.text("name-input"), "My favourite 1");
}

}  // namespace
}  // namespace sound_app::editor
