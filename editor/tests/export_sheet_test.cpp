// The export sheet in a window: its rows with and without the LAME library, its loudness,
// title and checkboxes, and the request its OK hands on.

#include "editor/sheets/export_sheet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/tests/sheet_window.h"
#include "texts/lookup.h"

namespace sound_app::editor::sheets {
namespace {

// Opens the export sheet in a test window, clicks its controls and reads the request that OK
// leaves with the recording starter. The sheet() helper builds the state, with the LAME library's
// presence passed in so that the result does not depend on the machine. The usual order is open,
// click, press OK, then exported(), which expects exactly one request; a test that loops therefore
// clears the starter's list after each round. Two plain tests cover the title and loudness
// conversions without a window.
class ExportSheetTest : public ::testing::Test, public testing::SheetWindow {
 protected:
  // A sheet over presets as the table gives them with the LAME library there or missing.
  ExportSheet sheet(bool lame) {
    ExportSheet made;
    made.preset_id = std::string(default_export_preset(lame));
    made.tags = {.title = "Tag", .artist = "Artist", .album = "Album", .comment = "Comment"};
    // The field differs from the tag in both text and outer spaces, and the artist field is empty,
    // so a test can tell which source reached the export and whether it was trimmed.
    made.title_field = text_field("  Spaced title ");
    made.artist_field = text_field("");
    made.lame_found = [lame] { return lame; };
    // The lookup gets the same flag as the row list, so the presets found agree with the rows
    // shown.
    made.find_preset = [lame](std::string_view id) { return audio::find_export_preset(id, lame); };
    return made;
  }
  std::size_t rows() {
    std::size_t count = 0;
    // Nodes are counted, not distinct ids, because several format rows share one id.
    for (const ui::FrameNode& node : window->frame()->nodes()) count += node.id.starts_with("export-format-") ? 1 : 0;
    return count;
  }
  bool shows(std::string_view text) { return h.text("sheet-body").find(text) != std::string::npos; }
  const ExportRequest& exported() {
    // More than one request means that OK fired twice or that an earlier round was not cleared.
    EXPECT_EQ(starter->exports.size(), 1u);
    return starter->exports.back();
  }
  const l10n::EditorTexts& texts() const { return l10n::texts<l10n::EditorTexts>(); }
};

TEST(ExportTitle, TheTagElseTheFileNameWithoutItsLastExtensionElseEmpty) {
  struct Row {
    std::string tag;
    std::optional<std::filesystem::path> path;
    std::string title;
  };
  // A tag wins over any path. Otherwise just the last extension goes, so talk.final.wav gives
  // talk.final, and a leading dot does not start an extension. A path ending in a slash has no
  // file name; for \"..\" the standard stem would be \"..\", yet the title must be empty.
  for (const Row& row : {Row{"Episode 4", "/m/interview.wav", "Episode 4"}, Row{"Episode 4", std::nullopt, "Episode 4"},
                         Row{"", "/m/interview.wav", "interview"}, Row{"", "/m/talk.final.wav", "talk.final"},
                         Row{"", "/m/Recording", "Recording"}, Row{"", "/m/.hidden", ".hidden"},
                         Row{"", "/m/.hidden.wav", ".hidden"}, Row{"", "/m/in/", ""}, Row{"", "/m/..", ""},
                         Row{"", std::nullopt, ""}}) {
    EXPECT_EQ(export_title(row.tag, row.path), row.title) << (row.path ? row.path->string() : "no file");
  }
}

TEST(ExportLoudness, OnlyAnExactTargetIsChosen) {
  struct Row {
    std::optional<session::LoudnessTarget> target;
    std::uint8_t choice;
  };
  // Both numbers must match: -24 with -2 is choice 3, while -24 with -1 matches nothing and gives
  // 255, the value for no choice.
  for (const Row& row : {Row{session::LoudnessTarget{-24, -2}, 3}, Row{session::LoudnessTarget{-24, -1}, 255},
                         Row{session::LoudnessTarget{-16, -1}, 1}, Row{session::LoudnessTarget{-16, -1.5}, 255},
                         Row{session::LoudnessTarget{-19, -3}, 4}, Row{std::nullopt, 255}}) {
    EXPECT_EQ(loudness_choice_of(row.target), row.choice);
  }
  EXPECT_EQ(loudness_target_of(0), (session::LoudnessTarget{-14, -1}));
  // 5 is the first index past the five targets, so the range check is tested at its edge as well
  // as far beyond it.
  for (const std::uint8_t none : {5, 200, 255}) EXPECT_EQ(loudness_target_of(none), std::nullopt) << int{none};
}

TEST_F(ExportSheetTest, TheLameLibraryDecidesTheRowsTheDefaultAndTheNotice) {
  struct Row {
    bool lame;
    std::size_t rows;
    std::string chosen;
  };
  // Without the library three rows disappear, and the default moves to wav24 so that the sheet
  // never opens on a preset it cannot offer.
  for (const Row& row : {Row{true, 13, "mp3192"}, Row{false, 10, "wav24"}}) {
    SCOPED_TRACE(row.lame);
    open(sheet(row.lame), SheetKind::Export);
    EXPECT_EQ(rows(), row.rows);
    EXPECT_EQ(h.find("export-lame-notice") != nullptr, !row.lame);
    if (!row.lame) {
      EXPECT_EQ(h.text("export-lame-notice"), texts().mp3_needs_lame);
    }
    click_top("sheet-ok");
    EXPECT_EQ(exported().preset_id, row.chosen);
    starter->exports.clear();
  }
}

TEST_F(ExportSheetTest, EachRowChoosesItsOwnPresetThoughKeysRepeat) {
  open(sheet(true), SheetKind::Export);
  EXPECT_EQ(h.text("export-format-209").find("WAV 16 bit"), 0u) << h.text("export-format-209");
  // flac16, aiff16, opus96 and aac256 all have the key 240.
  const std::vector<const ui::FrameNode*> shared = h.find_all("export-format-240");
  ASSERT_EQ(shared.size(), 4u);
  click_at(testing::centre_of(shared[0]->bounds));
  click_top("sheet-ok");
  EXPECT_EQ(exported().preset_id, "flac16");
  EXPECT_EQ(exported().format, (audio::ExportFormat{audio::ExportFormat::Flac{16}}));
}

TEST_F(ExportSheetTest, TheChosenRowIsHighlighted) {
  open(sheet(false), SheetKind::Export);
  const ui::Bounds chosen = h.bounds("export-format-178");  // wav24
  const ui::Bounds other = h.bounds("export-format-209");  // wav16
  // Takes a point 3 pixels in from the left edge at mid height, the same place in both rows, so
  // that their backgrounds can be compared.
  const auto inside = [](const ui::Bounds& b) {
    return ui::Point{b.origin.x + 3, b.origin.y + b.size.height / 2};
  };
  const ui::Point at_chosen = inside(chosen);
  const ui::Point at_other = inside(other);
  EXPECT_NE(h.pixel(static_cast<int>(at_chosen.x), static_cast<int>(at_chosen.y)),
            h.pixel(static_cast<int>(at_other.x), static_cast<int>(at_other.y)));
}

TEST_F(ExportSheetTest, LoudnessSegmentsHandTheirTargets) {
  struct Row {
    std::size_t segment;
    std::optional<session::LoudnessTarget> target;
  };
  // Segment 0 keeps the loudness, so segment n stands for choice n - 1: segment 5 is choice 4, the
  // target -19 with -3. Segment 4 is already selected on opening, and clicking it must not switch
  // it off.
  for (const Row& row : {Row{0, std::nullopt}, Row{4, session::LoudnessTarget{-24, -2}},
                         Row{5, session::LoudnessTarget{-19, -3}}, Row{1, session::LoudnessTarget{-14, -1}}}) {
    ExportSheet opening = sheet(false);
    opening.loudness = 3;
    open(std::move(opening), SheetKind::Export);
    EXPECT_EQ(selected_segment("export-loudness"), 4u);
    click_segment("export-loudness", row.segment);
    EXPECT_EQ(selected_segment("export-loudness"), row.segment);
    click_top("sheet-ok");
    EXPECT_EQ(exported().choices.loudness_target, row.target) << row.segment;
    starter->exports.clear();
  }
  open(sheet(false), SheetKind::Export);
  EXPECT_EQ(selected_segment("export-loudness"), 0u) << "255 selects Keep as is";
}

TEST_F(ExportSheetTest, TheFieldsAndTheDocumentsOtherTagsReachTheExportAsTheyAre) {
  open(sheet(false), SheetKind::Export);
  click_top("export-markers");
  // Three clicks leave the box on, which shows that each click toggles the current state.
  click_top("export-chapters");
  click_top("export-chapters");
  click_top("export-chapters");
  click_top("sheet-ok");
  const ExportRequest& request = exported();
  // The cleared artist field replaces the tag \"Artist\" with an empty one, and the title keeps
  // its spaces. Album and comment come from the document's tags unchanged.
  EXPECT_EQ(request.tags,
            (ExportTags{.title = "  Spaced title ", .artist = "", .album = "Album", .comment = "Comment"}));
  EXPECT_EQ(request.choices, (ExportChoices{.loudness_target = std::nullopt, .stems = false, .marker_list = true,
                                            .chapters = true}));
  EXPECT_EQ(open_sheets(), 0u);
}

TEST_F(ExportSheetTest, ExportTakesWhatWasClickedBeforeTheSheetDrewAgain) {
  open(sheet(true), SheetKind::Export);
  // No frame is drawn between these clicks, so OK must read the state the earlier clicks left and
  // not values captured when the sheet was last drawn.
  click_in_one_turn({top_centre("export-format-209"), top_centre("export-chapters"), top_centre("export-markers"),
                     top_centre("sheet-ok")});
  EXPECT_EQ(exported().preset_id, "wav16");
  EXPECT_TRUE(exported().choices.chapters);
  EXPECT_TRUE(exported().choices.marker_list);
}

TEST_F(ExportSheetTest, OnlyASessionOffersStemsAndSaysItMixes) {
  open(sheet(false), SheetKind::Export);
  EXPECT_EQ(h.find("export-stems"), nullptr);
  EXPECT_TRUE(shows(texts().export_file_hint));
  EXPECT_FALSE(shows(texts().export_session_hint));
  // Closes the file's sheet before the session's opens. The single request expected at the end
  // also proves that cancelling exported nothing.
  click_top("sheet-cancel");
  ExportSheet session = sheet(false);
  session.is_session = true;
  open(std::move(session), SheetKind::Export);
  EXPECT_TRUE(shows(texts().export_session_hint));
  click_top("export-stems");
  click_top("sheet-ok");
  EXPECT_TRUE(exported().choices.stems);
}

}  // namespace
}  // namespace sound_app::editor::sheets
