/*
 * Pins the colours a UiPalette ends up with, from literal values down to the helpers that compute
 * them. One table holds the expected dark and light value of its entries and is checked against
 * palettes built from the preset lists. The derivation tests call build_palette with plain accents
 * instead, so their numbers do not depend on the presets. The remaining tests cover preset
 * parsing, contrast measurement and correction, and the accent and canvas colours, without sharing
 * any state that changes.
 */
#include "widgets/palette.h"

#include "widgets/tests/color_text.h"
#include "widgets/theme_presets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ui {
namespace {

using test::full_hex;
using test::hex_text;

struct Entry {
  const char* name;
  // A pointer to member, so that one row can read the same field from the dark and from the light
  // palette.
  Hsla UiPalette::*field;
  const char* dark;
  const char* light;
};

// The table is built on the first call and shared afterwards, so the reference stays valid for the
// whole run.
const std::vector<Entry>& entries() {
  // Six digits stand for an opaque colour; eight carry the alpha last. Most subtle entries are
  // their base colour with a low alpha: success #3ecf7a becomes #3ecf7a24, which is 36 of 255 or
  // about 0.14. The light warning_subtle is the exception: it tints #e08c00, not the light warning
  // #a15c00, so the two must be changed separately.
  static const std::vector<Entry> table{
      {"primary", &UiPalette::primary, "#cf3236", "#d70a0f"},
      {"primary_hover", &UiPalette::primary_hover, "#d93a3e", "#c2090d"},
      {"primary_active", &UiPalette::primary_active, "#c42d31", "#ad080c"},
      {"primary_foreground", &UiPalette::primary_foreground, "#ffffff", "#ffffff"},
      {"primary_text", &UiPalette::primary_text, "#de7073", "#d70a0f"},
      {"primary_subtle", &UiPalette::primary_subtle, "#cf32363d", "#d70a0f1f"},
      {"focus_ring", &UiPalette::focus_ring, "#de7073bf", "#d70a0fa6"},
      {"blue", &UiPalette::blue, "#4b8dff", "#2f7bf6"},
      {"window_background", &UiPalette::window_background, "#141416", "#ececef"},
      {"panel_background", &UiPalette::panel_background, "#222225", "#f6f6f7"},
      {"background", &UiPalette::background, "#1b1b1e", "#fbfbfc"},
      {"popover_background", &UiPalette::popover_background, "#2a2a2e", "#ffffff"},
      {"sunken_background", &UiPalette::sunken_background, "#111113", "#e4e4e8"},
      {"subtle_fill", &UiPalette::subtle_fill, "#00000047", "#0000000d"},
      {"hover_background", &UiPalette::hover_background, "#ffffff12", "#18181b0f"},
      {"pressed_background", &UiPalette::pressed_background, "#ffffff1f", "#18181b1c"},
      {"border", &UiPalette::border, "#2e2e33", "#e4e4e7"},
      {"strong_border", &UiPalette::strong_border, "#74747c", "#8e8e96"},
      {"text", &UiPalette::text, "#f4f4f5", "#18181b"},
      {"secondary_text", &UiPalette::secondary_text, "#b4b4bc", "#52525b"},
      {"tertiary_text", &UiPalette::tertiary_text, "#8f8f98", "#6b6b74"},
      {"faint_text", &UiPalette::faint_text, "#5c5c63", "#a1a1aa"},
      {"success", &UiPalette::success, "#3ecf7a", "#16803c"},
      {"warning", &UiPalette::warning, "#f0b429", "#a15c00"},
      {"danger", &UiPalette::danger, "#ff6b62", "#c4231b"},
      {"info", &UiPalette::info, "#6aa5ff", "#2457d6"},
      {"success_subtle", &UiPalette::success_subtle, "#3ecf7a24", "#16803c1a"},
      {"warning_subtle", &UiPalette::warning_subtle, "#f0b42924", "#e08c0024"},
      {"info_subtle", &UiPalette::info_subtle, "#6aa5ff24", "#2457d61a"},
      {"overlay", &UiPalette::overlay, "#0000007a", "#0000005c"},
      {"toast_background", &UiPalette::toast_background, "#2f2f33", "#1f1f22"},
      {"toast_text", &UiPalette::toast_text, "#f4f4f5", "#f4f4f5"},
      {"toast_button_background", &UiPalette::toast_button_background, "#ffffff1a", "#ffffff1a"},
      {"toast_button_hover_background", &UiPalette::toast_button_hover_background, "#ffffff2e", "#ffffff2e"},
      {"toast_danger", &UiPalette::toast_danger, "#ff6b62", "#ff6b62"},
      {"on_danger", &UiPalette::on_danger, "#ffffff", "#ffffff"},
      {"selected_segment", &UiPalette::selected_segment, "#ffffff21", "#ffffff"},
      {"thumb", &UiPalette::thumb, "#ffffff", "#ffffff"},
      {"thumb_ring", &UiPalette::thumb_ring, "#0000002e", "#0000002e"},
      {"thumb_shadow", &UiPalette::thumb_shadow, "#00000040", "#00000040"},
  };
  return table;
}

TEST(Palette, EveryEntryOfBothAppearancesHasItsValue) {
  const UiPalette dark = palette_from_presets(DARK_PRIMARY_COLORS, true);
  const UiPalette light = palette_from_presets(LIGHT_PRIMARY_COLORS, false);
  // Catches a row that gets lost, which the loop below would pass over silently. A new palette
  // field needs its own row and a higher count here.
  ASSERT_EQ(entries().size(), 40u);
  for (const Entry& entry : entries()) {
    // The literals go through full_hex because hex_text writes eight digits even for an opaque
    // colour, as in #ffffffff.
    EXPECT_EQ(hex_text(dark.*entry.field), full_hex(entry.dark)) << "dark " << entry.name;
    EXPECT_EQ(hex_text(light.*entry.field), full_hex(entry.light)) << "light " << entry.name;
  }
  EXPECT_TRUE(dark.is_dark);
  EXPECT_FALSE(light.is_dark);
}

TEST(Palette, DerivedEntriesFollowTheirRules) {
  const UiPalette dark = palette_from_presets(DARK_PRIMARY_COLORS, true);
  const UiPalette light = palette_from_presets(LIGHT_PRIMARY_COLORS, false);
  // 15 steps of 0.01 lighter than the accent on the dark surfaces; the light accent already reads.
  EXPECT_NEAR(dark.primary_text.l, dark.primary.l + 0.15f, 1e-4);
  EXPECT_EQ(light.primary_text, light.primary);
  // Both rings are primary_text with an alpha. 0.75 appears in the table as bf, 191 of 255, and
  // 0.65 as a6, 166 of 255.
  EXPECT_NEAR(dark.focus_ring.a, 0.75f, 1e-4);
  EXPECT_NEAR(light.focus_ring.a, 0.65f, 1e-4);
  for (const Hsla surface : {dark.panel_background, dark.background, dark.popover_background}) {
    // The ring is translucent and contrast_ratio composites it first, so the ratio is that of the
    // ring as painted on the surface, not of its full colour.
    EXPECT_GE(contrast_ratio(dark.focus_ring, surface), 3.0f);
  }
}

TEST(Palette, TheForegroundOnTheAccentIsChosenForContrast) {
  struct Case {
    float lightness;
    const char* foreground;
  };
  // White reaches just under 4 on a 50 % grey, so the near-black reads better; on 45 % white does.
  for (const Case c : {Case{0.5f, "#111113ff"}, Case{0.45f, "#ffffffff"}}) {
    // With no hover or pressed colour given, the accent alone decides. Both cases run with the
    // light flag, so the change from near-black to white comes from the lightness and not from the
    // appearance.
    const UiPalette p = build_palette(hsla(0, 0, c.lightness, 1), std::nullopt, std::nullopt, false);
    EXPECT_EQ(hex_text(p.primary_foreground), c.foreground) << c.lightness;
  }
}

TEST(Palette, AbsentHoverAndPressedColoursAreDerivedFromTheAccent) {
  const Hsla accent = hsla(0.5f, 0.5f, 0.5f, 1);
  const UiPalette dark = build_palette(accent, std::nullopt, std::nullopt, true);
  const UiPalette light = build_palette(accent, std::nullopt, std::nullopt, false);
  EXPECT_NEAR(dark.primary_hover.l, 0.54f, 1e-6);
  EXPECT_NEAR(dark.primary_active.l, 0.47f, 1e-6);
  EXPECT_NEAR(light.primary_hover.l, 0.44f, 1e-6);
  EXPECT_NEAR(light.primary_active.l, 0.38f, 1e-6);
  // Hue and saturation are compared exactly because the derivation must pass them on untouched.
  EXPECT_EQ(dark.primary_hover.h, accent.h);
  EXPECT_EQ(light.primary_active.s, accent.s);
  // Lightness stays inside 0..1.
  EXPECT_EQ(build_palette(hsla(0, 0, 0.99f, 1), std::nullopt, std::nullopt, true).primary_hover.l, 1.0f);
}

TEST(Palette, PresetsParseOnlyAsHashAndSixOrEightHexDigits) {
  struct Case {
    const char* value;
    const char* parsed;  // nullptr: absent
  };
  const Case cases[] = {
      {"#CF3236", "#cf3236ff"}, {"#cf32364d", "#cf32364d"}, {"#cf3236zz", nullptr},
      {"#cf3236a", nullptr},    {"cf3236", nullptr},       {"", nullptr},
  };
  for (const Case& c : cases) {
    // Two pairs share the name, and the second one is valid black. A lookup that skipped an
    // unparsable first pair would return that black, so the cases expecting nothing also prove
    // that it does not search on.
    const std::array<ColorPair, 2> presets{{{"primary.background", c.value}, {"primary.background", "#000000"}}};
    const std::optional<Hsla> color = preset_color(presets, "primary.background");
    if (c.parsed) {
      ASSERT_TRUE(color) << c.value;
      EXPECT_EQ(hex_text(*color), c.parsed);
    } else {
      EXPECT_FALSE(color) << c.value;  // the first pair decides, even when it does not parse
    }
  }
  // Hex digits may be upper case, as in the first case, but names must match in case.
  EXPECT_FALSE(preset_color(DARK_PRIMARY_COLORS, "Primary.Background"));
}

TEST(Palette, AMissingHoverPresetFallsBackToTheDerivedColour) {
  // The hover value has five digits, so it does not parse and counts as absent. The derived hover
  // then applies, 0.04 above the accent on dark.
  const std::array<ColorPair, 2> presets{{{"primary.background", "#cf3236"}, {"primary.hover.background", "#d93a3"}}};
  const UiPalette p = palette_from_presets(presets, true);
  EXPECT_NEAR(p.primary_hover.l, p.primary.l + 0.04f, 1e-6);
}

// White on black is (1 + 0.05) / (0 + 0.05) = 21, the largest ratio there is. A fully transparent
// foreground leaves the background against itself, which is 1.
TEST(Palette, ContrastRatioCompositesTheForeground) {
  EXPECT_NEAR(contrast_ratio(white(), black()), 21.0f, 1e-3);
  EXPECT_NEAR(contrast_ratio(black(), black()), 1.0f, 1e-6);
  EXPECT_NEAR(contrast_ratio(white().with_alpha(0), black()), 1.0f, 1e-6);
  // The background's own alpha is not used.
  EXPECT_NEAR(contrast_ratio(white(), black().with_alpha(0)), 21.0f, 1e-3);
  // Half-transparent white over black must equal a 0.5 grey, about 5.3. Blending in linear light
  // instead would give (0.5 + 0.05) / 0.05 = 11.
  EXPECT_NEAR(contrast_ratio(white().with_alpha(0.5f), black()), contrast_ratio(hsla(0, 0, 0.5f, 1), black()), 1e-3);
}

// Only the lightness may move: up on black, down on white, until the ratio reaches 4.5. The last
// case cannot get there, since white at alpha 0.1 over black gives about 1.2, so the search has to
// end at lightness 1 instead of going on.
TEST(Palette, EnsureContrastStepsAwayFromTheBackground) {
  const Hsla grey = hsla(0.3f, 0.4f, 0.5f, 0.8f);
  const Hsla on_dark = ensure_contrast(grey, black());
  const Hsla on_light = ensure_contrast(hsla(0.3f, 0.4f, 0.6f, 1), white());
  EXPECT_GE(on_light.l, 0.0f);
  EXPECT_LT(on_light.l, 0.6f);
  EXPECT_GE(contrast_ratio(on_light, white()), 4.5f);
  EXPECT_EQ(on_dark.h, grey.h);
  EXPECT_EQ(on_dark.s, grey.s);
  EXPECT_EQ(on_dark.a, grey.a);
  EXPECT_GE(contrast_ratio(on_dark, black()), 4.5f);
  // A colour that cannot get there stops at the end of the range.
  EXPECT_EQ(ensure_contrast(hsla(0, 0, 0.5f, 0.1f), black()).l, 1.0f);
}

TEST(Palette, AccentColoursWrapAroundEight) {
  const char* names[] = {"#3b82f6ff", "#8b5cf6ff", "#e94b9bff", "#f2711cff",
                         "#e0a800ff", "#22a55aff", "#13a8a0ff", "#6b7a90ff"};
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(hex_text(accent_color(i)), names[i]) << i;
  // 9 modulo 8 is 1, so any index is valid and colours repeat after eight.
  EXPECT_EQ(accent_color(9), accent_color(1));
}

TEST(Palette, CanvasBackgroundsPerAppearance) {
  EXPECT_EQ(hex_text(canvas_background(true)), "#161618ff");
  EXPECT_EQ(hex_text(canvas_background(false)), "#e3e3e6ff");
}

}  // namespace
}  // namespace ui
