// Marker lists out and in: the proposed file, the background write that replaces a file in one
// step, and the open panel of the import.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "actions/action_types.h"
#include "audio/marker_text.h"
#include "base/testing/temp_folder.h"
#include "editor/actions/marker_list_file.h"
#include "editor/tests/editor_doubles.h"
#include "engine/play/tests/play_doubles.h"
#include "ui/input/dispatch.h"

namespace sound_app::editor {
namespace {

namespace fs = std::filesystem;
using base::testing::read_file_text;
using base::testing::TempFolder;
using base::testing::write_file;
using session::Marker;
using testing::EditorFixture;

// Puts the markers straight into the first history step, so the tab opens with them and no edit is
// recorded. The list is shared and const, so it is swapped whole instead of being changed in
// place.
document::DocumentTab marked_file(std::string name, std::optional<fs::path> path, std::vector<Marker> markers) {
  document::DocumentTab tab = testing::file_tab(48'000, std::move(name), false, std::move(path));
  std::get<document::SoundFile>(tab.history.steps[0].document.body).markers =
      std::make_shared<const std::vector<Marker>>(std::move(markers));
  return tab;
}

// A range with a description and a point without one: length 0 means a point, so the list covers
// both forms.
const std::vector<Marker> kMarkers = {Marker{"Intro", 0, 24'000, "first"}, Marker{"Verse", 36'000, 0, ""}};

// The members depend on their order: the folder must exist before HOME can name it, and HOME must
// be set before the editor is built. Destruction runs the other way round.
class MarkerListCommands : public ::testing::Test {
 protected:
  // Sends the action through the window as the interface does, then settles, so that the panel's
  // answer and the background write are finished before a test looks at the result.
  void raise(const ui::Action& action) {
    ui::dispatch_action(fx.h.window(), fx.h.app(), action);
    fx.settle();
  }
  TempFolder home;
  play::testing::ScopedEnvironment home_variable{"HOME", home.path().c_str()};
  EditorFixture fx;
};

// Only the last extension goes: "take.2.wav" gives "take.2 markers.txt". A name that is nothing
// but a leading dot and letters has no extension for std::filesystem, so ".wav" stays whole. A tab
// without a path falls back to Documents under HOME.
TEST_F(MarkerListCommands, TheSavePanelProposesTheTabsStemBesideItsFile) {
  const struct {
    const char* name;
    std::uint8_t language;
    std::string tab_name;
    std::optional<fs::path> path;
    fs::path folder;
    std::string proposed;
  } rows[] = {
      {"no file", 0, "Recording 1", std::nullopt, home.path() / "Documents", "Recording 1 markers.txt"},
      {"a file in a folder", 0, "take.2.wav", "/audio/take.2.wav", "/audio", "take.2 markers.txt"},
      {"a hidden name", 0, ".wav", std::nullopt, home.path() / "Documents", ".wav markers.txt"},
      {"German", 1, "interview.wav", std::nullopt, home.path() / "Documents", "interview Marken.txt"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    l10n::ui_language.store(row.language);
    // Closes the tab of the row before, so the command acts on the tab this row opens. The first
    // row has none to close.
    if (!fx.read().tabs.empty()) fx.run([](Editor& e, EditorContext& cx) { e.close_tab(0, cx); });
    fx.open(marked_file(row.tab_name, row.path, kMarkers));
    fx.panels->save_options.clear();
    raise(sound::ExportMarkers{});
    ASSERT_EQ(fx.panels->save_options.size(), 1u);
    EXPECT_EQ(fx.panels->save_options[0].folder, row.folder);
    EXPECT_EQ(fx.panels->save_options[0].suggested_name, row.proposed);
  }
}

// The panel takes its queued answers in order: the first export gets the cancel and writes
// nothing, the second gets the path. The expected text comes from export_list itself, so this
// checks that the list reaches the file, not how it is laid out.
TEST_F(MarkerListCommands, TheChosenFileGetsTheListAndACancelledPanelNothing) {
  const fs::path target = home.path() / "list.txt";
  fx.open(marked_file("a.wav", std::nullopt, kMarkers));
  fx.panels->save_answers = {std::nullopt, target};
  raise(sound::ExportMarkers{});
  EXPECT_FALSE(fs::exists(target));
  raise(sound::ExportMarkers{});
  EXPECT_EQ(read_file_text(target), audio::MarkerText::export_list(kMarkers, 48'000));
}

// Both commands are raised with no tab open, then export once more on a tab whose list is empty.
// They give up silently: neither a panel nor a notice may appear.
TEST_F(MarkerListCommands, WithoutMarkersOrADocumentNoPanelOpens) {
  raise(sound::ExportMarkers{});
  raise(sound::ImportMarkers{});
  fx.open(marked_file("a.wav", std::nullopt, {}));
  raise(sound::ExportMarkers{});
  EXPECT_TRUE(fx.panels->save_options.empty());
  EXPECT_TRUE(fx.panels->open_options.empty());
  EXPECT_TRUE(fx.notices.shown.empty());
}

TEST_F(MarkerListCommands, ImportAsksForOneFile) {
  fx.open(marked_file("a.wav", std::nullopt, kMarkers));
  raise(sound::ImportMarkers{});
  ASSERT_EQ(fx.panels->open_options.size(), 1u);
  EXPECT_TRUE(fx.panels->open_options[0].files);
  EXPECT_FALSE(fx.panels->open_options[0].folders);
  EXPECT_FALSE(fx.panels->open_options[0].multiple);
  EXPECT_TRUE(fx.panels->open_options[0].button_text.empty());
}

// What the folder holds besides the files the row made: no temporary file may stay.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // A directory iterator promises no order, so the names are sorted to compare with a fixed list.
  std::ranges::sort(names);
  return names;
}

fs::perms permissions(const fs::path& path) { return fs::status(path).permissions() & fs::perms::mask; }

TEST(MarkerListFile, ReplacesTheFileInOneStepOrLeavesItWhole) {
  // The umask can be read only by setting it, so it is set to 0 and put back at once. A new file's
  // expected mode follows from it: with 022, 0666 becomes 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  const struct {
    const char* name;
    std::optional<fs::perms> existing;  // none: no file yet
    bool folder;
    std::optional<std::string> refusal;
    fs::perms after;
  } rows[] = {
      {"a new file", std::nullopt, false, std::nullopt, static_cast<fs::perms>(0666 & ~mask)},
      {"0640", fs::perms(0640), false, std::nullopt, fs::perms(0640)},
      {"0444", fs::perms(0444), false, "the file is read-only", fs::perms(0444)},
      {"a folder", std::nullopt, true, "the target is a folder", fs::perms::none},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row gets its own folder, so the listing at the end shows only what this row left
    // behind.
    TempFolder folder;
    const fs::path target = folder.path() / "list.txt";
    if (row.folder) fs::create_directory(target);
    if (row.existing) {
      write_file(target, "old");
      // The mode is set after the old text is written, because 0444 would keep an ordinary user
      // from writing it.
      fs::permissions(target, *row.existing);
    }
    const auto written = write_marker_list(target, "new list");
    // Renaming over a file asks for rights on the folder, not on the file, so a 0444 target is
    // kept only because the write refuses it explicitly. After a refusal the old text must still
    // be there.
    if (row.refusal) {
      EXPECT_EQ(written, std::unexpected(*row.refusal));
      if (row.existing) {
        EXPECT_EQ(read_file_text(target), "old");
      }
    } else {
      EXPECT_TRUE(written.has_value());
      EXPECT_EQ(read_file_text(target), "new list");
      EXPECT_EQ(permissions(target), row.after);
    }
    // Checked for refused rows too: success or not, the target is the only name left in the
    // folder.
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"list.txt"});
  }
}

TEST(MarkerListFile, ThroughALinkTheNamedFileIsReplacedAndTheLinkStays) {
  TempFolder folder;
  fs::create_directory(folder.path() / "lists");
  write_file(folder.path() / "lists" / "real.txt", "old");
  // The link's target is relative and so counts from the link's own folder, not from the working
  // directory of the test.
  fs::create_symlink("lists/real.txt", folder.path() / "link.txt");
  ASSERT_TRUE(write_marker_list(folder.path() / "link.txt", "new list").has_value());
  EXPECT_TRUE(fs::is_symlink(folder.path() / "link.txt"));
  EXPECT_EQ(read_file_text(folder.path() / "lists" / "real.txt"), "new list");
  // Both folders are listed, since a temporary file could be left beside the link or beside the
  // file it names.
  EXPECT_EQ(names_in(folder.path()), (std::vector<std::string>{"link.txt", "lists"}));
  EXPECT_EQ(names_in(folder.path() / "lists"), std::vector<std::string>{"real.txt"});
}

}  // namespace
}  // namespace sound_app::editor
