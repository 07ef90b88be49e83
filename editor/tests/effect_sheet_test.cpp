// The effect sheet in a window, with a recording starter as its editor: how a value is fitted,
// which rows each kind shows, and what the buttons of both modes hand on.

#include "editor/sheets/effect_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "dsp/rack/rack_params.h"
#include "editor/tests/sheet_window.h"
#include "texts/lookup.h"
#include "ui/test/input.h"

namespace sound_app::editor::sheets {
namespace {

using dsp::RackEffectId;
using Calls = std::vector<std::string>;

// Opens effect sheets in a bare window whose `starter` stands in for the editor and records calls
// as text. The tests compare those texts, and `depths` tells how many sheets were open at a call.
class EffectSheetTest : public ::testing::Test, public testing::SheetWindow {
 protected:
  ui::Entity<EffectSheet> open_kind(RackEffectId kind, EffectSheetTarget target = FileTarget{}, bool show_all = false) {
    EffectSheet sheet;
    sheet.kind = kind;
    // The sheet starts with the values the table gives for its kind, so a test knows the numbers
    // before it changes one.
    sheet.values = dsp::effect_param_specs(kind);
    sheet.target = std::move(target);
    sheet.show_all = show_all;
    return open(std::move(sheet), SheetKind::Effect);
  }
  // The ids of the parameter controls in the latest frame, in order.
  std::vector<std::string> rows() {
    // The whole id must match, so nodes inside a control, whose ids have other endings, are not
    // counted as rows.
    static const std::regex control("(slider-param|param-switch|param-choice)-[0-9]+");
    std::vector<std::string> ids;
    for (const ui::FrameNode& node : window->frame()->nodes()) {
      if (std::regex_match(node.id, control)) ids.push_back(node.id);
    }
    return ids;
  }
  std::vector<float> values(const ui::Entity<EffectSheet>& sheet) { return sheet.read(h.app()).values; }
  // Types `keys` into the value field of "slider-param-<i>".
  void type_value(std::size_t i, std::string_view keys) {
    // The slashes on both sides keep parameter 1 from matching 10 to 16. The value boxes share the
    // id "value", so only the path tells them apart.
    const std::string inside = "/slider-param-" + std::to_string(i) + "/";
    for (const ui::FrameNode& node : window->frame()->nodes()) {
      if (node.path.find(inside) != std::string::npos && node.id == "value") {
        click_at(testing::centre_of(node.bounds));
        ui::test::press(h, keys);
        return;
      }
    }
    ADD_FAILURE() << "no value box in " << inside;
  }
  const l10n::EditorTexts& texts() const { return l10n::texts<l10n::EditorTexts>(); }
};

// Fitting rounds to the parameter's step and keeps to its range. The fade takes whole numbers from
// 0 to 4, so 2.5 becomes 3 and 7 becomes 4; the compressor's first value lies between -60 and 0.
// NaN must not be stored, and 3 stands there instead.
TEST_F(EffectSheetTest, AValueIsFittedToItsParameter) {
  struct Row {
    RackEffectId kind;
    std::size_t index;
    float value;
    float stored;
  };
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  for (const Row& row : {Row{RackEffectId::FadeIn, 0, 2.5f, 3}, Row{RackEffectId::FadeIn, 0, -0.4f, 0},
                         Row{RackEffectId::FadeIn, 0, 7, 4}, Row{RackEffectId::Equalizer, 0, 0.49f, 0},
                         Row{RackEffectId::Equalizer, 0, 0.5f, 1}, Row{RackEffectId::Compressor, 1, kNaN, 3},
                         Row{RackEffectId::Compressor, 0, 12, 0}, Row{RackEffectId::Compressor, 0, -75, -60}}) {
    const auto sheet = open_kind(row.kind);
    in_window([&](ui::Window&, ui::App& a) {
      sheet.update(a, [&](EffectSheet& s, auto&) { s.set_param(row.index, row.value, a); });
    });
    EXPECT_EQ(values(sheet)[row.index], row.stored) << dsp::rack_effect_text(row.kind) << " " << row.value;
  }
  // Past the table, and kinds without one, change nothing.
  const auto compressor = open_kind(RackEffectId::Compressor);
  const auto reverse = open_kind(RackEffectId::Reverse);
  in_window([&](ui::Window&, ui::App& a) {
    // The compressor has six parameters, 0 to 5, so 6 is the first index past the end. Reverse has
    // none, so even index 0 is out of range there and a reset has nothing to restore.
    compressor.update(a, [&](EffectSheet& s, auto&) { s.set_param(6, 1, a); });
    reverse.update(a, [&](EffectSheet& s, auto&) {
      s.set_param(0, 1, a);
      s.reset(a);
    });
  });
  EXPECT_EQ(values(compressor), dsp::effect_param_specs(RackEffectId::Compressor));
  EXPECT_TRUE(values(reverse).empty());
}

TEST_F(EffectSheetTest, BasicModeShowsTheBasicRowsAndCountsTheOthers) {
  // Rows of each kind in its table, and how many of them are basic.
  struct Row {
    RackEffectId kind;
    std::size_t total;
    std::size_t basic;
  };
  using K = RackEffectId;
  const std::vector<Row> table = {
      {K::NoiseReduction, 3, 1}, {K::AdaptiveNoise, 3, 1}, {K::Hum, 3, 1},          {K::Hiss, 3, 1},
      {K::Clicks, 1, 1},         {K::Clipping, 2, 1},      {K::Gate, 4, 2},         {K::Leveler, 3, 1},
      {K::Compressor, 6, 2},     {K::Limiter, 3, 1},       {K::MatchLoudness, 2, 1}, {K::Normalize, 3, 3},
      {K::Amplify, 1, 1},        {K::FadeIn, 1, 1},        {K::FadeOut, 1, 1},      {K::Equalizer, 17, 5},
      {K::GraphicEq, 10, 10},    {K::Filter, 4, 2},        {K::DeEsser, 3, 1},      {K::Distortion, 3, 1},
      {K::Reverb, 6, 2},         {K::Echo, 4, 2},          {K::Chorus, 4, 2},       {K::Flanger, 4, 2},
      {K::Phaser, 4, 1},         {K::Pitch, 2, 1},         {K::Stretch, 1, 1},      {K::Speed, 1, 1},
      {K::Reverse, 0, 0},        {K::ChannelMixer, 2, 1},  {K::Invert, 0, 0},       {K::RemoveDc, 0, 0},
  };
  // A kind added to the rack without a row here fails at this point, before any sheet is opened.
  ASSERT_EQ(table.size(), dsp::kRackEffectCount);
  for (const Row& row : table) {
    SCOPED_TRACE(dsp::rack_effect_text(row.kind));
    open_kind(row.kind);
    EXPECT_EQ(rows().size(), row.basic);
    // The line counts what basic mode hides: 17 - 5 = 12 for the equalizer. When nothing is hidden
    // the line must be absent, not read 0.
    const std::size_t hidden = row.total - row.basic;
    if (hidden == 0) {
      EXPECT_EQ(h.find("more-settings"), nullptr);
    } else {
      EXPECT_EQ(h.text("more-settings"), std::to_string(hidden) + " more settings");
    }
    // Apply closes the sheet, so the next pass finds only the controls of its own kind in the
    // frame.
    click_top("effect-apply");
  }
}

TEST_F(EffectSheetTest, TheMoreSettingsLineShowsEveryRowForGood) {
  open_kind(RackEffectId::Compressor);
  EXPECT_EQ(rows(), (std::vector<std::string>{"slider-param-0", "slider-param-1"}));
  click_top("more-settings");
  EXPECT_EQ(rows().size(), 6u);
  EXPECT_EQ(h.find("more-settings"), nullptr);
  click_top("effect-apply");
  // The next sheet starts in basic mode again: opening all rows holds for the sheet in which the
  // line was clicked.
  open_kind(RackEffectId::Equalizer);
  // The ids carry the parameter's index in the full table, not its place among the visible rows,
  // so the basic rows have gaps between their numbers.
  EXPECT_EQ(rows(), (std::vector<std::string>{"slider-param-3", "slider-param-5", "slider-param-8", "slider-param-11",
                                              "slider-param-14"}));
  EXPECT_EQ(h.text("more-settings"), "12 more settings");
  EXPECT_NE(h.find("eq-curve"), nullptr);
  EXPECT_EQ(h.bounds("eq-curve").size.height, 110);
}

TEST_F(EffectSheetTest, PercentSlidersShowAndTakeHundredths) {
  const auto sheet = open_kind(RackEffectId::Reverb);
  EXPECT_NE(h.text("slider-param-0").find("60 %"), std::string::npos) << h.text("slider-param-0");
  // The field takes percent while the sheet stores a fraction: 75 typed is 0.75 stored, just as
  // the starting 0.6 is shown as 60 %.
  type_value(0, "backspace backspace 7 5 enter");
  EXPECT_FLOAT_EQ(values(sheet)[0], 0.75f);
}

TEST_F(EffectSheetTest, ANoiseProfileIsNamedWithOneDecimal) {
  // Built by hand because `open_kind` sets no learned noise. With 2 seconds learned the sheet
  // names them; the second sheet, without them, shows the steps for learning instead.
  EffectSheet sheet;
  sheet.kind = RackEffectId::NoiseReduction;
  sheet.noise_seconds = 2.0f;
  open(std::move(sheet), SheetKind::Effect);
  EXPECT_NE(h.text("sheet-body").find("Noise learned from 2.0 s."), std::string::npos);
  click_top("effect-apply");
  open_kind(RackEffectId::NoiseReduction);
  EXPECT_NE(h.text("sheet-body").find(texts().reduce_noise_steps), std::string::npos);
}

TEST_F(EffectSheetTest, LoudnessPresetsSetTheTargetAndTheCeiling) {
  const auto sheet = open_kind(RackEffectId::MatchLoudness);
  click_top("preset-3");
  // One click sets both values. The second preset differs from the first in both, so a preset that
  // changed only one of them would be caught.
  EXPECT_EQ(values(sheet), (std::vector<float>{-24, -2}));
  click_top("preset-4");
  EXPECT_EQ(values(sheet), (std::vector<float>{-19, -3}));
}

TEST_F(EffectSheetTest, APreviewUsesTheValuesOfItsClick) {
  const auto sheet = open_kind(RackEffectId::Amplify);
  click_top("effect-preview");
  EXPECT_EQ(h.text("effect-preview"), texts().stop_preview);
  type_value(0, "backspace backspace backspace 2 4 enter");
  click_top("effect-preview");
  click_top("effect-preview");
  // The last flag says whether a preview was running at the click: false starts one, true stops
  // it. Typing 24 makes no call of its own; the new value goes along with the next click.
  EXPECT_EQ(starter->calls, (Calls{"toggle_effect_preview(amplify [0] true, false)",
                                   "toggle_effect_preview(amplify [24] true, true)",
                                   "toggle_effect_preview(amplify [24] true, false)"}));
  EXPECT_TRUE(sheet.read(h.app()).previewing);
}

TEST_F(EffectSheetTest, StopPreviewShowsOnlyWhileTheEditorStillPreviews) {
  const auto sheet = open_kind(RackEffectId::Amplify);
  EXPECT_EQ(h.text("effect-preview"), texts().preview);
  click_top("effect-preview");
  EXPECT_EQ(h.text("effect-preview"), texts().stop_preview);
  // The preview ended on its own (or something else stopped it), and the editor drew again.
  starter->previewing = false;
  // Only a redraw is asked for and nothing in the sheet is changed, so the label must follow the
  // editor's state and not what the sheet noted at its own click.
  in_window([&](ui::Window&, ui::App& a) { sheet.update(a, [](EffectSheet&, auto& c) { c.notify(); }); });
  EXPECT_EQ(h.text("effect-preview"), texts().preview);
  click_top("effect-preview");
  // The flag is false again, so the click starts a new preview and does not try to stop the one
  // that has already ended.
  EXPECT_EQ(starter->calls.back(), "toggle_effect_preview(amplify [0] true, false)");
}

TEST_F(EffectSheetTest, AddToRackKeepsTheOriginApplyClosesFirst) {
  // Only the index tells the two gate calls apart. Both carry the same values, because `open_kind`
  // fills them from the table and the origin's item holds the same numbers.
  const RackOrigin origin{.index = 3, .item = {.fx = RackEffectId::Gate, .values = {-45, 2, 200, -40}, .on = true}};
  open_kind(RackEffectId::Gate, FileTarget{origin});
  EXPECT_EQ(h.text("effect-rack"), texts().update_rack);
  click_top("effect-rack");
  EXPECT_EQ(open_sheets(), 0u);
  open_kind(RackEffectId::Gate);
  EXPECT_EQ(h.text("effect-rack"), texts().add_to_rack);
  click_top("effect-rack");
  open_kind(RackEffectId::Invert);
  EXPECT_EQ(rows().size(), 0u);
  click_top("effect-apply");
  EXPECT_EQ(starter->calls, (Calls{"put_rack_item(gate [-45 2 200 -40] true, 3)",
                                   "put_rack_item(gate [-45 2 200 -40] true, none)", "apply_effect_item(invert [] true)"}));
  // The starter noted the number of open sheets at the moment of the call, so 0 means that closing
  // came first.
  EXPECT_EQ(starter->depths.back(), 0u) << "the sheet closed before the item was applied";
}

// An insert is changed live: edits go straight to the editor with track and insert index, so the
// sheet has neither preview nor apply.
TEST_F(EffectSheetTest, ATrackInsertHearsEveryChangeAndItsRemoval) {
  open_kind(RackEffectId::Amplify, InsertTarget{.track_id = 7, .insert_index = 1});
  EXPECT_EQ(h.find("effect-preview"), nullptr);
  EXPECT_EQ(h.find("effect-apply"), nullptr);
  EXPECT_EQ(h.text("sheet-body").find(texts().applies_to_whole_file), std::string::npos);
  type_value(0, "backspace backspace backspace 2 4 enter");
  ASSERT_EQ(starter->inserts.size(), 1u);
  EXPECT_EQ(starter->inserts[0].effect.param(0), 24.0f);
  // A reset counts as a change as well and is sent on with the value 0. Removing also passes the
  // kind, and by then the sheet is closed.
  click_top("effect-reset");
  click_top("effect-remove");
  EXPECT_EQ(starter->calls, (Calls{"update_track_insert(7, 1, 24)", "update_track_insert(7, 1, 0)",
                                   "remove_track_insert(7, 1, amplify)"}));
  EXPECT_EQ(starter->depths.back(), 0u);
  open_kind(RackEffectId::Amplify, InsertTarget{.track_id = 7, .insert_index = 1});
  click_top("effect-done");
  EXPECT_EQ(open_sheets(), 0u);
  // Done has nothing left to hand on, since the changes were sent as they were made; the count
  // stays at the three calls from before.
  EXPECT_EQ(starter->calls.size(), 3u);
}

TEST_F(EffectSheetTest, WithTheEditorGoneTheButtonsOnlyClose) {
  struct Row {
    std::string button;
    EffectSheetTarget target;
  };
  for (const Row& row : {Row{"effect-rack", FileTarget{}}, Row{"effect-apply", FileTarget{}},
                         Row{"effect-remove", InsertTarget{1, 0}}, Row{"effect-preview", FileTarget{}}}) {
    SCOPED_TRACE(row.button);
    const auto sheet = open_kind(RackEffectId::Amplify, row.target);
    in_window([&](ui::Window&, ui::App& a) {
      // Drops the sheet's link to the editor while the sheet is open, so the buttons have nobody
      // to call.
      sheet.update(a, [](EffectSheet& s, auto&) { s.editor.reset(); });
    });
    click_top(row.button);
    // Preview leaves its sheet open even without an editor. That sheet is then closed with apply,
    // so the next row starts with none.
    EXPECT_EQ(open_sheets(), row.button == "effect-preview" ? 1u : 0u);
    if (open_sheets() == 1) click_top("effect-apply");
  }
  EXPECT_TRUE(starter->calls.empty());
}

}  // namespace
}  // namespace sound_app::editor::sheets
