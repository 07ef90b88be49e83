/*
 * Confirms export and batch sheets and looks at what reaches the editor, played here by a starter
 * that records the requests. The fixture opens a bare sheet in the window before a test starts, so
 * the open sheet count tells whether a confirm closed it (0) or was refused (1). A confirm runs
 * inside a window update and the harness then runs until idle, because the request is started in a
 * deferred step and nothing is recorded before that. The export and batch builders give valid
 * sheets, which a test then spoils in one respect.
 */
#include "editor/sheets/sheet_confirm.h"

#include <gtest/gtest.h>

#include "editor/sheets/batch_sheet.h"
#include "editor/sheets/export_sheet.h"
#include "editor/tests/recording_starter.h"
#include "ui/kit/layers.h"
#include "ui/element.h"
#include "ui/test/harness.h"

namespace sound_app::editor::sheets {
namespace {

using testing::RecordingStarter;

// Appends whole strings, so a character of several bytes such as "é" can be repeated; the
// std::string constructor that takes a count repeats a single char.
std::string repeated(std::string_view text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// Presets as the table gives them with the LAME library there or missing.
PresetLookup presets_with_mp3(bool offered) {
  // The flag is captured by value, since the lookup is called long after this function has
  // returned.
  return [offered](std::string_view id) { return audio::find_export_preset(id, offered); };
}

class SheetConfirm : public ::testing::Test {
 protected:
  void SetUp() override {
    window = &h.render([](ui::ViewContext&) { return ui::div().id("root").size_full().into_any_element(); });
    // This is a plain div and not the sheet under test: confirm() is called on a sheet object that
    // is not drawn, and this one is there to be closed and counted.
    ui::kit::push_sheet(*window, [](ui::ViewContext&) { return ui::div().id("sheet").into_any_element(); }, 480);
    h.run_until_idle();
  }
  ui::Entity<ui::kit::TextInputState> field(std::string text) {
    auto state = h.app().new_entity<ui::kit::TextInputState>(ui::FocusHandle::make(true));
    (void)h.app().update_window({window->id()}, [&](ui::Window& w, ui::App& a) {
      ui::ViewContext cx(w, a);
      state.update(a, [&](ui::kit::TextInputState& s, ui::Context<ui::kit::TextInputState>&) { s.set_text(text, cx); });
    });
    return state;
  }
  ExportSheet export_sheet() {
    ExportSheet sheet;
    sheet.preset_id = "flac24";
    // The title differs from its field, the artist equals its field, and album and comment get no
    // field, so a request shows which tags were edited and which were kept.
    sheet.tags = {.title = "Old title", .artist = "Old artist", .album = "The album", .comment = "A comment"};
    sheet.title_field = field("New title");
    sheet.artist_field = field("Old artist");
    sheet.choices.stems = true;
    sheet.editor = starter;
    sheet.find_preset = presets_with_mp3(true);
    return sheet;
  }
  BatchSheet batch_sheet(std::string typed) {
    BatchSheet sheet;
    sheet.preset_id = "wav16";
    sheet.files = {"/in/a.wav", "/in/b.flac"};
    // The sheet names its favourite by index, so the list must hold an entry at 0 before the
    // confirm. Its single item is the one step the batch request is expected to have.
    starter->favourite_list = {{.name = "Voice", .items = {dsp::RackItem{}}, .preset_id = std::nullopt}};
    sheet.favourite = 0;
    sheet.template_field = field(std::move(typed));
    sheet.editor = starter;
    sheet.find_preset = presets_with_mp3(true);
    return sheet;
  }
  // Confirms inside an update, as the sheet's button does.
  template <typename Sheet>
  void confirm(const Sheet& sheet) {
    (void)h.app().update_window({window->id()}, [&](ui::Window& w, ui::App& a) { sheet.confirm(w, a); });
    // Runs the deferred start; a check made before this would find no request even for a valid
    // sheet.
    h.run_until_idle();
  }

  ui::test::Harness h;
  ui::Window* window = nullptr;
  std::shared_ptr<RecordingStarter> starter = std::make_shared<RecordingStarter>();
};

TEST_F(SheetConfirm, ExportTakesTheEditedFieldsAndKeepsTheRest) {
  confirm(export_sheet());
  ASSERT_EQ(starter->exports.size(), 1u);
  const ExportRequest& request = starter->exports.front();
  EXPECT_EQ(request.preset_id, "flac24");
  EXPECT_EQ(request.format, (audio::ExportFormat{audio::ExportFormat::Flac{24}}));
  EXPECT_EQ(request.tags,
            (ExportTags{.title = "New title", .artist = "Old artist", .album = "The album", .comment = "A comment"}));
  EXPECT_TRUE(request.choices.stems);
  EXPECT_EQ(ui::kit::open_sheet_count(*window), 0u);
}

TEST_F(SheetConfirm, ThePresetMustBeOfferedOrTheSheetStaysOpen) {
  struct Row {
    std::string name;
    std::string preset;
    bool mp3_offered;
  };
  // The second id is a known preset that the lookup withholds, the other two are ids it does not
  // know. The rows share the one open sheet, which works because a refusal leaves it open: the
  // count stays 1 from row to row.
  for (const Row& row : {Row{"unknown preset", "wav8", true}, Row{"missing LAME", "mp3192", false},
                         Row{"empty", "", true}}) {
    SCOPED_TRACE(row.name);
    ExportSheet exporting = export_sheet();
    exporting.preset_id = row.preset;
    exporting.find_preset = presets_with_mp3(row.mp3_offered);
    confirm(exporting);
    BatchSheet batch = batch_sheet("x");
    batch.preset_id = row.preset;
    batch.find_preset = presets_with_mp3(row.mp3_offered);
    confirm(batch);
    EXPECT_TRUE(starter->exports.empty());
    EXPECT_TRUE(starter->batches.empty());
    EXPECT_EQ(ui::kit::open_sheet_count(*window), 1u);
  }
  // The counterpart to the refused "mp3192" row: with the encoder offered the same id goes
  // through, so the refusal came from the lookup and not from the id.
  ExportSheet with_lame = export_sheet();
  with_lame.preset_id = "mp3192";
  confirm(with_lame);
  ASSERT_EQ(starter->exports.size(), 1u);
  EXPECT_EQ(starter->exports.front().format, (audio::ExportFormat{audio::ExportFormat::Mp3{192}}));
}

TEST_F(SheetConfirm, BatchTemplateIsCutThenCleaned) {
  // "a/b:c\d" has 7 characters, so the typed text has 77. Cut to 64 it keeps 57 of the x's, and
  // the slash, the colon and the backslash each become one underscore, which leaves the length at
  // 64. In the last check 4 characters and 60 of "é" make 64 as well, though they take 127 bytes
  // in UTF-8.
  const std::string rest(70, 'x');
  confirm(batch_sheet("a/b:c\\d" + rest));
  ASSERT_EQ(starter->batches.size(), 1u);
  const BatchRequest& request = starter->batches.front();
  EXPECT_EQ(request.name_template, "a_b_c_d" + std::string(64 - 7, 'x'));
  EXPECT_EQ(request.files, (std::vector<std::string>{"/in/a.wav", "/in/b.flac"}));
  EXPECT_EQ(request.steps.size(), 1u);
  // The sheet does not ask for a folder, so the request goes out without one.
  EXPECT_TRUE(request.folder.empty());
  EXPECT_EQ(request.format, (audio::ExportFormat{audio::ExportFormat::Wav{audio::PcmDepth::Int16}}));
  EXPECT_EQ(request.loudness, (LoudnessRequest{.match = false, .target_lufs = 0, .true_peak_ceiling_db = 0}));
  EXPECT_EQ(ui::kit::open_sheet_count(*window), 0u);
  // Characters, not bytes, are counted.
  EXPECT_EQ(batch_name_template("ÄÖÜ/" + repeated("é", 64)), "ÄÖÜ_" + repeated("é", 60));
}

TEST_F(SheetConfirm, LoudnessChoicesMapToTheirTargets) {
  struct Row {
    BatchLoudness choice;
    LoudnessRequest request;
  };
  // The inner braces fill match, target_lufs and true_peak_ceiling_db in that order. None leaves
  // both numbers at 0 with match off, so the zeros are not a target.
  for (const Row& row : {Row{BatchLoudness::None, {false, 0, 0}}, Row{BatchLoudness::Streaming, {true, -14, -1}},
                         Row{BatchLoudness::Podcast, {true, -16, -1}}, Row{BatchLoudness::Broadcast, {true, -23, -1}},
                         Row{BatchLoudness::BroadcastUs, {true, -24, -2}},
                         Row{BatchLoudness::Audiobook, {true, -19, -3}}}) {
    EXPECT_EQ(loudness_request(row.choice), row.request) << static_cast<int>(row.choice);
  }
}

TEST_F(SheetConfirm, AGoneEditorOrWindowDropsTheRequest) {
  ExportSheet gone_editor = export_sheet();
  // The shared pointer is a temporary that dies at the end of this statement, so the sheet holds
  // an expired editor by the time it is confirmed. The sheet closes all the same.
  gone_editor.editor = std::weak_ptr<SheetStarter>(std::make_shared<RecordingStarter>());
  confirm(gone_editor);
  EXPECT_EQ(ui::kit::open_sheet_count(*window), 0u);

  // The window closes after the confirm, before the deferred start.
  const ExportSheet sheet = export_sheet();
  (void)h.app().update_window({window->id()}, [&](ui::Window& w, ui::App& a) {
    // Both calls share one update, so the deferred start comes after the close and finds no
    // window; the starter is still alive, so an empty list is due to the window alone.
    sheet.confirm(w, a);
    w.close();
  });
  h.run_until_idle();
  EXPECT_TRUE(starter->exports.empty());
}

}  // namespace
}  // namespace sound_app::editor::sheets
