/*
 * Checks the tooltip card: its width rules, colours, shadows, wording in several languages and the
 * ids of its parts. Most tests draw the card directly on a grey surface through the fixture and
 * read back bounds, styles, text or single pixels. Text widths are measured in the same harness
 * window, so expected sizes follow the fonts in use instead of being fixed numbers. One test
 * instead hovers over an element, to check that each new showing picks up the current language and
 * appearance. Every test is instantiated for both dark and light.
 */
#include "widgets/tooltip.h"
#include "widgets/kbd.h"

#include "ui/keymap/keystroke_glyphs.h"
#include "ui/test/input.h"
#include "widgets/tests/pixels.h"
#include "widgets/testing/widget_harness.h"
#include "widgets/text_role.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>

namespace ui::components::tooltip {
namespace {

using namespace std::chrono_literals;

struct TipFixture : ::testing::TestWithParam<bool> {
  test::WidgetHarness h{GetParam()};
  // Kept as a member because the shadow test compares a pixel far from the card with this same
  // colour.
  Hsla surface = rgb(0x808080);

  // Draws the card alone on a grey surface.
  void show(Tip tip, Size size = {500, 300}) {
    // The tip is captured by value because the view runs again after show has returned, for
    // instance when a test changes the language.
    h.render([this, tip](ViewContext& cx) {
      // Aligning to the start keeps the column from stretching the card, so its width is its own.
      // The 40 px padding leaves room to read pixels outside the card. No owner is passed to
      // build, and the parts' ids then begin with "tip.".
      return div().size_full().bg(surface).p(40).flex_col().items_start().child(Tip::build(tip, cx)).into_any_element();
    }, size);
  }
  // Measuring needs a ViewContext, so it happens inside a render and the result leaves through a
  // captured local. This replaces the view in the window, so call show afterwards and before
  // reading any bounds of a card.
  float measured(std::string_view text, float size, float weight) {
    float width = 0;
    h.render([&](ViewContext& cx) {
      width = measure_text_width(text, cx, size, weight, 0);
      return div().into_any_element();
    });
    return width;
  }
};

TEST_P(TipFixture, WidthIsTheWidestLinePlusPaddingAndAtMost300) {
  const float title = measured("Normalize", 13, 600);
  show({"Normalize", {}, {}, {}});
  // The 22 is the horizontal padding of both sides together.
  EXPECT_EQ(h.bounds("tip.tooltip-card").size.width, title + 22);
  // The title keeps 60 px beside it for the shortcut chip, more when the chip is wider (as
  // "Ctrl+Shift+N" is), so that the title never wraps under it.
  for (const char* shortcut : {"cmd-n", "cmd-shift-n", "ctrl-alt-shift-cmd-n"}) {
    // The chip is measured from the formatted text, not from the keystroke's source form, so the
    // expected width follows the wording of the platform.
    const std::string shown = ::kbd::format_keystroke(shortcut);
    const float chip = measured(shown, 12, 500) + 10;
    show({"Normalize", {}, shortcut, {}});
    // The reserve is the chip plus an 8 px gap, but at least 60. A chip of 40 px needs 48 and
    // still gets 60; a chip of 70 px gets 78. The chip starts to widen the card once it exceeds 52
    // px.
    EXPECT_EQ(h.bounds("tip.tooltip-card").size.width, title + std::max(60.0f, chip + 8) + 22) << shortcut;
    EXPECT_EQ(h.text("tip.tooltip-shortcut"), shown);
    EXPECT_GE(h.bounds("tip.tooltip-title").size.width, title) << shortcut;
    // A height of 18 is a single title line; a title that wrapped would be taller.
    EXPECT_EQ(h.bounds("tip.tooltip-title").size.height, 18) << shortcut;
  }

  const std::string long_detail =
      "Raises or lowers the whole selection so that its loudest peak sits exactly at the level you choose.";
  // Guards the case itself: if the detail fitted in 300 px on one line, the checks below would say
  // nothing about the upper limit.
  ASSERT_GT(measured(long_detail, 12, 400), 300);
  show({"Normalize", long_detail, {}, {}});
  EXPECT_EQ(h.bounds("tip.tooltip-card").size.width, 300);
  EXPECT_GT(h.bounds("tip.tooltip-detail").size.height, 16);  // wrapped onto further lines
  // The text gets what the padding leaves of the widest card, 300 - 22 = 278.
  EXPECT_LE(h.bounds("tip.tooltip-detail").size.width, 300 - 22);
}

TEST_P(TipFixture, ColoursAndShadowsOfTheMode) {
  show({"Normalize", "Sets the peak level.", {}, "Gain"});
  const UiPalette& p = h.palette();
  const auto title = h.style("tip.tooltip-title");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text.color, p.text);
  EXPECT_EQ(title->text.weight, 600);
  EXPECT_EQ(h.style("tip.tooltip-detail")->text.color, p.secondary_text);
  EXPECT_EQ(h.style("tip.tooltip-also-called")->text.color, p.tertiary_text);
  EXPECT_EQ(h.style("tip.tooltip-also-called")->text.size, 12);

  const auto card = h.style("tip.tooltip-card");
  ASSERT_TRUE(card);
  const std::vector<BoxShadow> expected =
      p.is_dark ? std::vector<BoxShadow>{{black().with_alpha(0.5f), {0, 6}, 20, 0}, {white().with_alpha(0.08f), {0, 0}, 0, 1}}
                : std::vector<BoxShadow>{{black().with_alpha(0.1f), {0, 4}, 16, 0}, {black().with_alpha(0.06f), {0, 0}, 0, 1}};
  EXPECT_EQ(card->box.shadows, expected);
  EXPECT_EQ(card->box.radius.top_left, 8);

  const Bounds b = h.bounds("tip.tooltip-card");
  // Three pixels in from the right edge lies within the padding, where no text covers the
  // background.
  EXPECT_PIXEL_NEAR(h.pixel_at("tip.tooltip-card", b.size.width - 3, b.size.height / 2), test::opaque(p.popover_background));
  // Below the card its shadow darkens the surface; far away the surface is untouched.
  const test::Pixel under = h.pixel_at("tip.tooltip-card", b.size.width / 2, b.size.height + 3);
  // The soft shadow is offset by at most 6 px with a blur of at most 20, so 60 px below the card
  // is out of its reach, while 3 px below is within it and beyond the 1 px hairline.
  const test::Pixel plain = h.pixel_at("tip.tooltip-card", b.size.width / 2, b.size.height + 60);
  EXPECT_PIXEL_NEAR(plain, test::opaque(surface));
  // The margin of 4 levels keeps a mere rounding difference from passing as a shadow.
  EXPECT_LT(under.r + 4, plain.r);
}

TEST_P(TipFixture, TheHairlineIsOnePixelOutsideTheCard) {
  // Without the soft shadow reaching it, the pixel just outside the left edge carries the hairline.
  show({"Normalize", {}, {}, {}});
  const UiPalette& p = h.palette();
  const Bounds b = h.bounds("tip.tooltip-card");
  // Negative offsets step out of the card to the left. The hairline spreads by 1 px without blur,
  // so it covers -1 and not -2.
  const test::Pixel edge = h.pixel_at("tip.tooltip-card", -1, b.size.height / 2);
  const test::Pixel beyond = h.pixel_at("tip.tooltip-card", -2, b.size.height / 2);
  if (p.is_dark) {
    EXPECT_GT(edge.r, beyond.r);  // white hairline
  } else {
    EXPECT_LT(edge.r, beyond.r);  // black hairline
  }
}

TEST_P(TipFixture, TheOtherNameIsInTheCurrentLanguage) {
  show({"Normalize", {}, {}, "Normalisieren"});
  // Only the words before the name are translated; the other name is shown as the tip gave it.
  EXPECT_EQ(h.text("tip.tooltip-also-called"), "Also called: Normalisieren");
  h.set_language(l10n::Language::de);
  EXPECT_EQ(h.text("tip.tooltip-also-called"), "Auch genannt: Normalisieren");
}

TEST_P(TipFixture, TheShortcutIsWordedInTheCurrentLanguageOffMacOs) {
#ifdef __APPLE__
  GTEST_SKIP() << "macOS draws the modifier glyphs in every language";
#endif
  // The key names are not part of the harness, so the last line of the test clears them through
  // ::kbd. The checks in between use EXPECT, which carries on after a failure; an ASSERT would
  // return early and leave the source set for later tests.
  components::kbd::use_language_key_names();
  show({"Save as", {}, "cmd-shift-s", {}});
  EXPECT_EQ(h.text("tip.tooltip-shortcut"), "Ctrl+Shift+S");
  h.set_language(l10n::Language::de);
  EXPECT_EQ(h.text("tip.tooltip-shortcut"), "Strg+Umschalt+S");
  h.set_language(l10n::Language::fr);
  EXPECT_EQ(h.text("tip.tooltip-shortcut"), "Ctrl+Maj+S");
  ::kbd::set_key_names_source(nullptr);
}

TEST_P(TipFixture, AShownTooltipFollowsTheLanguageAndAppearanceOfEachShow) {
  const Tip tip{"Normalize", {}, {}, "Gain"};
  h.render([&](ViewContext& cx) {
    return div()
        .size_full()
        .child(kit::with_tooltip("normalize", div().id("normalize").size(40), Tip::tooltip(tip), cx))
        .into_any_element();
  });
  // The point is computed once and used for both hovers, since neither the language nor the
  // appearance moves the 40 px target.
  const Point over = test::centre(h, "normalize");
  test::mouse_move(h, over);
  h.advance(600ms);
  ASSERT_TRUE(h.find("normalize.tooltip-card"));
  EXPECT_EQ(h.text("normalize.tooltip-also-called"), "Also called: Gain");
  // Well outside the target, so the card closes. The language and the theme then change while no
  // card is up, and the next one has to read both when it is shown.
  test::mouse_move(h, {500, 500});
  EXPECT_FALSE(h.find("normalize.tooltip-card"));

  h.set_language(l10n::Language::fr);
  // Switches to the opposite of the mode the harness started in, so both directions are covered by
  // the two parameters.
  h.app().update([&](App& app) { set_theme_mode(!GetParam(), app); });
  test::mouse_move(h, over);
  h.advance(600ms);
  ASSERT_TRUE(h.find("normalize.tooltip-card"));
  EXPECT_EQ(h.text("normalize.tooltip-also-called"), "Aussi appelé : Gain");
  EXPECT_EQ(h.style("normalize.tooltip-card")->box.background.color, theme_colors(h.app()).popover_background);
  EXPECT_EQ(theme_colors(h.app()).is_dark, !GetParam());
}

TEST_P(TipFixture, TwoCardsInOneFrameNameTheirPartsFromTheirOwners) {
  h.render([](ViewContext& cx) {
    return div()
        .size_full()
        .flex_col()
        .child(Tip::build({"Normalize", "Sets the peak level.", "cmd-shift-n", "Gain"}, cx, "normalize"))
        .child(Tip::build({"Fade in", "Raises the level from silence.", "cmd-shift-i", "Ramp"}, cx, "fade-in"))
        .into_any_element();
  });
  // Each part's id joins its owner and its own name, as in "normalize.tooltip-title". Exactly one
  // match per id shows that the two cards do not share names.
  for (const char* part : {"tooltip-card", "tooltip-title-row", "tooltip-title", "tooltip-shortcut", "tooltip-detail",
                           "tooltip-also-called"}) {
    const std::string normalize = part_id("normalize", part).text();
    const std::string fade_in = part_id("fade-in", part).text();
    EXPECT_EQ(h.find_all(normalize).size(), 1u) << normalize;
    EXPECT_EQ(h.find_all(fade_in).size(), 1u) << fade_in;
  }
  EXPECT_EQ(h.text("normalize.tooltip-title"), "Normalize");
  EXPECT_EQ(h.text("fade-in.tooltip-title"), "Fade in");
  std::set<std::string> ids;
  for (const FrameNode& node : h.window().frame()->nodes()) {
    if (node.id.empty()) continue;
    // The insertion reports false for an id already in the set, so this covers the whole frame and
    // not just the parts listed above. Elements without an id are skipped, as they would all
    // collide on the empty name.
    EXPECT_TRUE(ids.insert(node.id).second) << "two elements are named " << node.id;
  }
}

INSTANTIATE_TEST_SUITE_P(Appearances, TipFixture, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });

}  // namespace
}  // namespace ui::components::tooltip
