/*
 * Changes the recent files list through an editor and checks both places that hold it: the paths
 * in the editor's memory and recent.json in the data folder. The fixture publishes the editor as
 * the CurrentEditor global, which forget_recent_file and clear_recent_files need because they get
 * only the app, while add_recent_file is handed the editor itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/testing/temp_folder.h"
#include "editor/tests/editor_doubles.h"
#include "prefs/preferences.h"
#include "shell/current_editor.h"
#include "shell/recent_documents.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using sound_app::editor::Editor;
using sound_app::editor::EditorContext;

class RecentDocuments : public ::testing::Test, public sound_app::editor::testing::EditorFixture {
 protected:
  RecentDocuments() {
    h.app().set_global(CurrentEditor{editor.downgrade()});
    // This subfolder does not exist yet, so the first save has to create it.
    update([&](Editor& e, EditorContext&) { e.services.data_folder = data.path() / "Orvandel"; });
  }

  void add(const fs::path& path) {
    update([&](Editor& e, EditorContext& cx) { add_recent_file(e, path, cx); });
  }
  void set_limit(std::uint64_t limit) {
    // Starts from default settings, so a call replaces all preferences and not just the limit.
    prefs::ShellSettings settings;
    settings.recent_limit = limit;
    h.app().set_global(prefs::PreferencesGlobal{prefs::share(settings)});
  }
  std::string file() const { return base::testing::read_file_text(data.path() / "Orvandel" / "recent.json"); }

  base::testing::TempFolder data;
};

TEST_F(RecentDocuments, AddingRemembersAndSaves) {
  add("/gone/one.flac");
  add("/gone/two.wav");
  // The newest path comes first, in memory and in the file alike.
  EXPECT_EQ(read().recent_files.paths, (std::vector<fs::path>{"/gone/two.wav", "/gone/one.flac"}));
  EXPECT_EQ(file(), "{\n  \"paths\": [\n    \"/gone/two.wav\",\n    \"/gone/one.flac\"\n  ]\n}");
}

TEST_F(RecentDocuments, TheLimitIsThePreferenceOrTen) {
  struct Row {
    std::optional<std::uint64_t> limit;
    std::size_t kept;
  };
  // The row without a preference must come first, because a limit set by a later row stays in the
  // global. The limit of 50 is cut to 20, and 0 keeps nothing.
  for (const Row row : {Row{std::nullopt, 10}, Row{3, 3}, Row{50, 20}, Row{0, 0}}) {
    SCOPED_TRACE(row.limit.value_or(99));
    if (row.limit) set_limit(*row.limit);
    // Empties the list so that paths kept by the previous row do not count towards this one.
    update([](Editor& e, EditorContext&) { e.recent_files.paths.clear(); });
    for (int i = 0; i < 25; ++i) add(fmt::format("/gone/{}.wav", i));
    EXPECT_EQ(read().recent_files.paths.size(), row.kept);
  }
  EXPECT_EQ(file(), "{\n  \"paths\": []\n}");
}

TEST_F(RecentDocuments, ForgetAndClearSaveAndRedraw) {
  add("/gone/one.flac");
  add("/gone/two.wav");
  // With the file gone, its return shows that forgetting an unlisted path still writes the whole
  // list.
  fs::remove(data.path() / "Orvandel" / "recent.json");
  forget_recent_file(h.app(), "/not/listed.wav");
  EXPECT_EQ(file(), "{\n  \"paths\": [\n    \"/gone/two.wav\",\n    \"/gone/one.flac\"\n  ]\n}");
  // Paths compare by their components, so the doubled slash still matches /gone/two.wav.
  forget_recent_file(h.app(), "/gone//two.wav");
  EXPECT_EQ(read().recent_files.paths, std::vector<fs::path>{"/gone/one.flac"});
  EXPECT_EQ(file(), "{\n  \"paths\": [\n    \"/gone/one.flac\"\n  ]\n}");
  // Lets pending redraws finish first, so that a higher count afterwards comes from the clearing.
  h.run_until_idle();
  const auto frames = h.redraw_count();
  clear_recent_files(h.app());
  EXPECT_TRUE(read().recent_files.paths.empty());
  EXPECT_EQ(file(), "{\n  \"paths\": []\n}");
  h.run_until_idle();
  EXPECT_GT(h.redraw_count(), frames);
}

TEST_F(RecentDocuments, WithoutADataFolderOnlyTheMemoryChanges) {
  update([](Editor& e, EditorContext&) { e.services.data_folder.reset(); });
  add("/gone/one.flac");
  clear_recent_files(h.app());
  add("/gone/two.wav");
  EXPECT_EQ(read().recent_files.paths, std::vector<fs::path>{"/gone/two.wav"});
  // Not even the Orvandel folder may appear once the data folder is unset.
  EXPECT_TRUE(data.entries().empty());
}

TEST_F(RecentDocuments, WithoutAnEditorNothingHappens) {
  h.app().set_global(CurrentEditor{});
  forget_recent_file(h.app(), "/gone/one.flac");
  clear_recent_files(h.app());
  EXPECT_TRUE(data.entries().empty());
}

}  // namespace
}  // namespace shell
