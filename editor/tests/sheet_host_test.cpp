/*
 * Tests how sheets are shown over a window, stacked, closed and finished, together with the texts
 * and sample rate choices they share. Sheets are opened through the window helper, which gives
 * each its place in the stack and the recording starter as its editor, so a test can read both
 * what is still open and what the editor was told. Closing comes first and the editor's call
 * follows in a deferred step; several tests remove the window, the editor or the sheet in between
 * and expect nothing to run.
 */
#include "editor/sheets/sheet_host.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/sheets/convert_sheet.h"
#include "editor/sheets/new_file_sheet.h"
#include "editor/sheets/sample_rates.h"
#include "editor/tests/sheet_window.h"

namespace sound_app::editor::sheets {
namespace {

using testing::RecordingStarter;

// The helper base builds the window, sets the language to 0 and focuses the text field in its
// constructor, so a test body starts with all three done and needs no SetUp.
class SheetHost : public ::testing::Test, public testing::SheetWindow {};

TEST_F(SheetHost, WidthsAreTheTables) {
  struct Row {
    SheetKind kind;
    float width;
  };
  for (const Row& row : {Row{SheetKind::Batch, 600}, Row{SheetKind::Effect, 460}, Row{SheetKind::Export, 560},
                         Row{SheetKind::Convert, 480}, Row{SheetKind::NewFile, 460}, Row{SheetKind::ClipTime, 420},
                         Row{SheetKind::Generate, 460}, Row{SheetKind::NewSession, 460}, Row{SheetKind::Info, 480},
                         Row{SheetKind::Name, 400}}) {
    EXPECT_EQ(sheet_width(row.kind), row.width) << static_cast<int>(row.kind);
  }
  // Two sheets are opened on top of each other because the panel ids carry the place: the first is
  // sheet-0, the second sheet-1. The drawn widths are then held against the table's 460 and 480.
  open(NewFileSheet{}, SheetKind::NewFile);
  open(ConvertSheet{}, SheetKind::Convert);
  EXPECT_EQ(h.bounds("sheet-0.panel").size.width, 460);
  EXPECT_EQ(h.bounds("sheet-1.panel").size.width, 480);
}

TEST_F(SheetHost, CancelAndOkCloseOnlyTheTopSheetAndGiveTheFocusBack) {
  // The editor and place given here do not matter, as open() overwrites both; the rate and channel
  // choice do, since OK must hand on 44100 and false.
  open(NewFileSheet{.editor = {}, .sample_rate = 44100, .stereo = false, .place = 0}, SheetKind::NewFile);
  open(ConvertSheet{.editor = {}, .channels = 1, .sample_rate = 8000, .place = 0}, SheetKind::Convert);
  ASSERT_EQ(open_sheets(), 2u);

  click_top("sheet-cancel");
  EXPECT_EQ(open_sheets(), 1u);
  // The count alone would not tell which sheet went. An element of the upper sheet is gone and one
  // of the lower is still there, so it was the top one.
  EXPECT_EQ(h.find("convert-rates"), nullptr);
  EXPECT_NE(h.find("new-rate"), nullptr);
  EXPECT_TRUE(field_focused());

  click_top("sheet-ok");
  EXPECT_EQ(open_sheets(), 0u);
  EXPECT_EQ(starter->calls, std::vector<std::string>{"create_new_file(44100, false)"});
  EXPECT_EQ(starter->depths, std::vector<std::size_t>{0}) << "the sheet closed before the editor heard of it";
  EXPECT_TRUE(field_focused());
}

// Escape is the top sheet's Cancel: it closes that one only, starts nothing and gives the focus
// back.
TEST_F(SheetHost, EscapeCancelsTheTopSheet) {
  open(NewFileSheet{}, SheetKind::NewFile);
  open(ConvertSheet{}, SheetKind::Convert);
  ui::test::press(h, "escape");
  EXPECT_EQ(open_sheets(), 1u);
  EXPECT_NE(h.find("new-rate"), nullptr);
  ui::test::press(h, "escape");
  EXPECT_EQ(open_sheets(), 0u);
  EXPECT_TRUE(starter->calls.empty());
  EXPECT_TRUE(field_focused());
}

// A handler of a frame drawn before its sheet closed (a second click that arrives first) acts
// only while its sheet is the top one.
TEST_F(SheetHost, AnOkOfASheetNoLongerOnTopDoesNothing) {
  open(NewFileSheet{}, SheetKind::NewFile);
  open(NewFileSheet{}, SheetKind::NewFile);
  // The button is made by hand for place 1, the upper of the two sheets, and so outlives that
  // sheet as a handler from an old frame would. The first press counts. After the close the top
  // sheet is at place 0, so the second press is ignored and the lower sheet stays open.
  int confirmed = 0;
  const ui::components::button::Button top_ok = sheet_ok_button("Create", 1, [&](ui::ViewContext&) { ++confirmed; });
  // Calls the handler directly, since no frame has drawn this button and there is nothing to
  // click.
  auto press = [&] {
    in_window([&](ui::Window& w, ui::App& a) {
      ui::ViewContext cx(w, a);
      top_ok.on_click(cx);
    });
  };
  press();
  EXPECT_EQ(confirmed, 1);
  in_window([](ui::Window& w, ui::App&) { ui::kit::close_top_sheet(w); });
  press();
  EXPECT_EQ(confirmed, 1) << "its sheet is closed; the one below is not its own";
  EXPECT_EQ(open_sheets(), 1u);
}

TEST_F(SheetHost, AGoneWindowOrEditorRunsNothing) {
  open(NewFileSheet{}, SheetKind::NewFile);
  auto finish = [](SheetStarter& s, ui::Window& w, ui::App& a) { s.create_new_file(1, true, w, a); };
  // The editor goes between the click and the deferred step.
  in_window([&](ui::Window& w, ui::App& a) {
    close_and_finish(w, a, starter, finish);
    // Lets go of the starter inside the same update, before in_window runs the deferred step. With
    // the recorder gone there are no calls left to read, so the check that follows is that the
    // sheet still closed.
    starter.reset();
  });
  EXPECT_EQ(open_sheets(), 0u);

  // A second owner whose calls can be read at the end; the fixture needs a starter again too,
  // because open() hands it to the sheet.
  auto kept = std::make_shared<RecordingStarter>();
  starter = kept;
  open(NewFileSheet{}, SheetKind::NewFile);
  in_window([&](ui::Window& w, ui::App& a) {
    close_and_finish(w, a, kept, finish);
    w.close();
  });
  EXPECT_TRUE(kept->calls.empty());
}

TEST_F(SheetHost, AChangeForAClosedSheetTakesNothing) {
  // The strong handle ends with the inner block, so `weak` outlives the sheet it names. The change
  // handler made from it must then do nothing when called, rather than reach for the sheet or
  // bring it back.
  ui::WeakEntity<NewFileSheet> weak;
  {
    const ui::Entity<NewFileSheet> sheet = h.app().new_entity<NewFileSheet>();
    weak = sheet.downgrade();
  }
  auto change = change_field(weak, [](NewFileSheet& s, std::size_t) { s.stereo = false; });
  in_window([&](ui::Window& w, ui::App& a) {
    ui::ViewContext cx(w, a);
    change(std::size_t{0}, cx);
  });
  EXPECT_FALSE(weak.upgrade().has_value());
}

TEST_F(SheetHost, FooterAndBodyKeepTheirSpacing) {
  open(NewFileSheet{}, SheetKind::NewFile);
  // Gaps are worked out from the edges of drawn boxes: the end of one, its origin plus its size,
  // taken from the origin of the next. Between the rate and the channels lie a gap of 12, a label
  // 16 high and another gap of 12, 40 in all.
  const ui::Bounds body = h.bounds("sheet-body");
  const ui::Bounds footer = h.bounds("sheet-footer");
  const ui::Bounds cancel = h.bounds("sheet-cancel");
  const ui::Bounds ok = h.bounds("sheet-ok");
  EXPECT_EQ(ok.origin.x - (cancel.origin.x + cancel.size.width), 8) << "Cancel left of OK";
  EXPECT_EQ(ok.origin.x + ok.size.width, body.origin.x + body.size.width) << "packed to the right";
  EXPECT_EQ(cancel.origin.y + cancel.size.height / 2, ok.origin.y + ok.size.height / 2) << "centred across";
  const ui::Bounds channels = h.bounds("new-channels");
  EXPECT_EQ(footer.origin.y - (channels.origin.y + channels.size.height), 12 + 8) << "the gap and the margin";
  const ui::Bounds rate = h.bounds("new-rate");
  EXPECT_EQ(channels.origin.y - (rate.origin.y + rate.size.height), 12 + 16 + 12) << "a label between";
  EXPECT_EQ(rate.size.width, body.size.width) << "full width";
}

TEST(SheetTexts, CancelFollowsTheLanguage) {
  // The position in the list is the language number that gets stored, so the order matters: 0 is
  // English, 1 German.
  const std::vector<std::string> expected = {"Cancel", "Abbrechen", "Annuler", "Cancelar",
                                             "Mégse",  "Zrušiť",    "Anulare"};
  // The language is shared by the whole process and would leak into later tests. The loop uses
  // EXPECT and not ASSERT, so the line that puts it back is reached after a mismatch too.
  const std::uint8_t before = l10n::ui_language.load();
  for (std::size_t language = 0; language < expected.size(); ++language) {
    l10n::ui_language.store(static_cast<std::uint8_t>(language));
    EXPECT_EQ(sheet_cancel_button().label, expected[language]);
  }
  l10n::ui_language.store(before);
  const auto cancel = sheet_cancel_button();
  EXPECT_EQ(cancel.id, ui::ElementId("sheet-cancel"));
  EXPECT_EQ(cancel.size, ui::components::button::ButtonSize::Medium);
  EXPECT_EQ(cancel.variant, ui::components::button::ButtonVariant::Ghost);
  // The handler may be null here because the button is inspected and not clicked.
  const auto ok = sheet_ok_button("Create", 0, nullptr);
  EXPECT_EQ(ok.id, ui::ElementId("sheet-ok"));
  EXPECT_EQ(ok.size, ui::components::button::ButtonSize::Medium);
  EXPECT_EQ(ok.variant, ui::components::button::ButtonVariant::Primary);
}

TEST(SampleRates, LabelsAndSegments) {
  // Whole kilohertz are written without a decimal and others with one, rounded: 22050 Hz reads
  // "22.1 kHz". The list must be as long as kConvertRates and in its order, as the loop indexes
  // both.
  const std::vector<std::string> labels = {"8 kHz",   "11.0 kHz", "16 kHz", "22.1 kHz",  "32 kHz", "44.1 kHz",
                                           "48 kHz",  "88.2 kHz", "96 kHz", "176.4 kHz", "192 kHz"};
  for (std::size_t i = 0; i < kConvertRates.size(); ++i) EXPECT_EQ(sample_rate_label(kConvertRates[i]), labels[i]);

  std::vector<std::string> choices;
  for (const auto& segment : sample_rate_choices()) choices.push_back(segment.text.value_or(""));
  EXPECT_EQ(choices, (std::vector<std::string>{"22.1 kHz", "44.1 kHz", "48 kHz", "96 kHz"}));

  struct Row {
    std::uint32_t hz;
    std::size_t segment;
  };
  // A rate without a segment of its own selects segment 2, 48 kHz. That covers 32000, which lies
  // between two choices, as well as 0 and the largest 32-bit value.
  for (const Row& row : {Row{22050, 0}, Row{44100, 1}, Row{48000, 2}, Row{96000, 3}, Row{32000, 2}, Row{0, 2},
                         Row{4294967295u, 2}}) {
    EXPECT_EQ(sample_rate_segment(row.hz), row.segment) << row.hz;
  }
  // The way back, from segment to rate, for each of the choices.
  for (std::size_t i = 0; i < kSampleRateChoices.size(); ++i) {
    EXPECT_EQ(sample_rate_of_segment(i), kSampleRateChoices[i]);
  }
}

}  // namespace
}  // namespace sound_app::editor::sheets
