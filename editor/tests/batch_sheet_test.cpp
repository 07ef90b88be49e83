// The batch sheet: which paths it lists, what it shows of them, and the request its OK hands on.

#include "editor/sheets/batch_sheet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/testing/temp_folder.h"
#include "editor/tests/editor_doubles.h"
#include "editor/tests/sheet_window.h"
#include "texts/lookup.h"
#include "ui/services/panels.h"

namespace sound_app::editor::sheets {
namespace {

using Paths = std::vector<std::filesystem::path>;
using Files = std::vector<std::string>;

// The scripted panels are members, so they exist before the constructor body installs them in the
// app; each test then queues its answers on the same object.
class BatchSheetTest : public ::testing::Test, public testing::SheetWindow {
 protected:
  BatchSheetTest() { ui::set_panels(h.app(), panels); }
  ui::Entity<BatchSheet> open_batch(Files files = {}, std::string name = std::string(kBatchDefaultName)) {
    BatchSheet sheet;
    sheet.files = std::move(files);
    sheet.template_field = text_field(std::move(name));
    // Both hooks are pinned to "no LAME", so the formats offered don't depend on what is installed
    // on the machine running the test.
    sheet.lame_found = [] { return false; };
    sheet.find_preset = [](std::string_view id) { return audio::find_export_preset(id, false); };
    return open(std::move(sheet), SheetKind::Batch);
  }
  // Counts nodes in the window's current frame, not distinct ids: two nodes sharing an id count
  // twice.
  std::size_t count_ids(std::string_view prefix) {
    std::size_t count = 0;
    for (const ui::FrameNode& node : window->frame()->nodes()) count += node.id.starts_with(prefix) ? 1 : 0;
    return count;
  }
  // Call this only after OK has started a batch, because back() needs a non-empty list. It reads
  // without consuming, so a test may call it repeatedly, but a second batch in the same test would
  // fail the count.
  const BatchRequest& started() {
    EXPECT_EQ(starter->batches.size(), 1u);
    return starter->batches.back();
  }

  base::testing::TempFolder folder;
  std::shared_ptr<editor::testing::ScriptedPanels> panels = std::make_shared<editor::testing::ScriptedPanels>();
};

TEST_F(BatchSheetTest, AFolderAddsItsAudioFilesWithinEightLevels) {
  const std::filesystem::path root = folder.path();
  std::filesystem::path deep = root / "deep";
  // Nine levels under "deep" put d.wav ten folders below the root, past the limit of eight, so it
  // must be missing from the result. The text file, the hidden file and the symlink must be
  // missing too, while the upper-case .WAV counts as audio.
  for (int i = 0; i < 9; ++i) deep /= "level";
  std::filesystem::create_directories(deep);
  std::filesystem::create_directories(root / "sub");
  for (const std::filesystem::path& made :
       {root / "a.WAV", root / "b.txt", root / ".hidden.wav", root / "sub" / "c.flac", deep / "d.wav"}) {
    base::testing::write_file(made, std::string_view("x"));
  }
  std::filesystem::create_symlink(root / "a.WAV", root / "link.wav");
  panels->open_answers.push_back(Paths{root});
  open_batch();
  click_top("batch-add");
  ASSERT_EQ(panels->open_options.size(), 1u);
  EXPECT_TRUE(panels->open_options[0].files && panels->open_options[0].folders && panels->open_options[0].multiple);
  click_top("sheet-ok");
  EXPECT_EQ(started().files, (Files{(root / "a.WAV").string(), (root / "sub" / "c.flac").string()}));
}

TEST_F(BatchSheetTest, ACancelledPanelOrAClosedSheetAddsNothing) {
  const std::filesystem::path file = folder.path() / "a.wav";
  base::testing::write_file(file, std::string_view("x"));
  // Declared outside the block so that it outlives the strong handle inside. If that handle were
  // still held, closing the sheet could not free it and the upgrade check below would fail.
  ui::WeakEntity<BatchSheet> weak;
  {
    const auto sheet = open_batch();
    click_top("batch-add");
    EXPECT_TRUE(sheet.read(h.app()).files.empty());
    weak = sheet.downgrade();
  }
  // Closing drops the sheet; its task finds nothing to add to.
  click_top("sheet-cancel");
  ASSERT_FALSE(weak.upgrade().has_value());
  // Runs the adding task directly with the dead handle, as if the panel had answered after the
  // sheet closed. It must finish without reopening a sheet or calling the starter.
  ui::spawn(h.app(), batch_add_files_task(h.app(), {file}, weak)).detach(h.app());
  h.run_until_idle();
  EXPECT_EQ(open_sheets(), 0u);
  EXPECT_TRUE(starter->calls.empty());
}

TEST(BatchFiles, OnlyNewAudioFilesAreAdded) {
  BatchSheet sheet;
  // Nine paths go in and four stay. "a//b.wav" counts as a repeat of "a/b.wav", but "a/./b.wav" is
  // kept, so paths are not normalised before comparing. "/x/.wav" is a hidden name without an
  // extension, and only the last suffix of "take.1.opus" matters.
  sheet.add_files({"a/b.wav", "a//b.wav", "a/./b.wav", "/x/.wav", "/x/notes.txt", "/x/song.MP3", "/x/dir/",
                   "/x/take.1.opus", "/x/song.MP3"});
  EXPECT_EQ(sheet.files, (Files{"a/b.wav", "a/./b.wav", "/x/song.MP3", "/x/take.1.opus"}));
}

TEST_F(BatchSheetTest, TwelveNamesAreListedThenTheCountOfTheRest) {
  Files files;
  for (int i = 0; i < 15; ++i) files.push_back("/in/take " + std::to_string(i) + ".wav");
  open_batch(files);
  // Of 15 files, 12 get a row and the text reports the other 3. The trailing dash in the prefix
  // keeps the "batch-files" node itself out of the count.
  EXPECT_EQ(count_ids("batch-file-"), kBatchListedFiles);
  EXPECT_EQ(h.text("batch-file-0"), "take 0.wav");
  EXPECT_NE(h.text("batch-files").find("and 3 more"), std::string::npos);
  click_top("sheet-cancel");
  open_batch();
  EXPECT_EQ(h.text("batch-files"), l10n::texts<l10n::EditorTexts>().batch_no_files);
}

TEST_F(BatchSheetTest, AFreshSheetStartsNothingUntilFilesAreListed) {
  open_batch();
  // OK with no files is refused and the sheet stays open, which the count of open sheets confirms.
  click_top("sheet-ok");
  EXPECT_TRUE(starter->batches.empty());
  EXPECT_EQ(open_sheets(), 1u);
  EXPECT_EQ(count_ids("batch-format-"), 10u) << "no MP3 without LAME";
  EXPECT_EQ(selected_segment("batch-loudness"), 0u);
}

TEST_F(BatchSheetTest, OkHandsTheChoicesOn) {
  starter->favourite_list = {{.name = "Voice", .items = {{.fx = dsp::RackEffectId::Hum, .values = {0, 6, 30}, .on = true}},
                              .preset_id = std::nullopt},
                             {.name = "Music", .items = {}, .preset_id = std::nullopt}};
  const std::string typed = "a:b/c\\d ÄÖÜ éè " + std::string(60, 'x');
  open_batch({"/in/a.wav"}, typed);
  // Two favourites plus the "None" choice make three. "None" takes index 0, so "batch-fav-1" below
  // is favourite_list[0].
  EXPECT_EQ(count_ids("batch-fav-"), 3u);
  click_top("batch-fav-1");
  click_segment("batch-loudness", 4);
  // wav16, not another preset of its key.
  click_top("batch-format-209");
  click_top("sheet-ok");
  const BatchRequest& request = started();
  // The expected name comes from the same helper the sheet should use, so the accents and the long
  // tail are checked only for agreement with it. The next line pins one result by hand: "a:b/c\d"
  // becomes "a_b_c_d", seven characters.
  EXPECT_EQ(request.name_template, batch_name_template(typed));
  EXPECT_EQ(request.name_template.substr(0, 7), "a_b_c_d");
  EXPECT_EQ(request.steps, starter->favourite_list[0].items);
  EXPECT_EQ(request.loudness, (LoudnessRequest{.match = true, .target_lufs = -24, .true_peak_ceiling_db = -2}));
  EXPECT_EQ(request.format, (audio::ExportFormat{audio::ExportFormat::Wav{audio::PcmDepth::Int16}}));
}

TEST_F(BatchSheetTest, EqualFormatKeysStillChooseTheirOwnPreset) {
  open_batch({"/in/a.wav"});
  // Four presets share this id, so a click by id could not say which one is meant. The nodes are
  // taken in drawing order and clicked by position; index 1 is aiff16.
  const std::vector<const ui::FrameNode*> shared = h.find_all("batch-format-240");
  ASSERT_EQ(shared.size(), 4u) << "flac16, aiff16, opus96 and aac256";
  click_at(testing::centre_of(shared[1]->bounds));
  click_segment("batch-loudness", 0);
  click_top("sheet-ok");
  EXPECT_EQ(started().format, (audio::ExportFormat{audio::ExportFormat::Aiff{audio::PcmDepth::Int16}}));
  EXPECT_FALSE(started().loudness.match);
}

TEST_F(BatchSheetTest, FavouritesAreReadAtEveryDrawAndNoneWithoutTheEditor) {
  const auto sheet = open_batch({"/in/a.wav"});
  EXPECT_EQ(count_ids("batch-fav-"), 1u);
  starter->favourite_list = {{.name = "Later", .items = {}, .preset_id = std::nullopt}};
  // The frame on screen still shows only "None", so that is what can be clicked. The redraw after
  // the click picks up the new favourite, and only then does "batch-fav-1" exist.
  click_top("batch-fav-0");
  EXPECT_EQ(count_ids("batch-fav-"), 2u);
  click_top("batch-fav-1");
  // The list shrinks under the chosen index: the run has no effects.
  starter->favourite_list.clear();
  // Choosing "None" redraws the sheet with the emptied list and also resets the choice, so the
  // stale index has to be set by hand next.
  click_top("batch-fav-0");
  in_window([&](ui::Window&, ui::App& a) {
    sheet.update(a, [](BatchSheet& s, auto& c) {
      // No button leads to index 5 with an empty list, so the field is written directly. OK must
      // still start the batch, with no effect steps.
      s.favourite = 5;
      c.notify();
    });
  });
  click_top("sheet-ok");
  EXPECT_TRUE(started().steps.empty());

  // Without the editor only "None" is offered.
  starter->favourite_list = {{.name = "Kept", .items = {}, .preset_id = std::nullopt}};
  const auto orphan = open_batch({"/in/a.wav"});
  EXPECT_EQ(count_ids("batch-fav-"), 2u);
  in_window([&](ui::Window&, ui::App& a) {
    orphan.update(a, [](BatchSheet& s, auto& c) {
      // The starter still holds "Kept", so the drop from two choices to one comes from the lost
      // editor handle and not from an empty list.
      s.editor.reset();
      c.notify();
    });
  });
  EXPECT_EQ(count_ids("batch-fav-"), 1u);
}

}  // namespace
}  // namespace sound_app::editor::sheets
