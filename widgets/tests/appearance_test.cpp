/*
 * Checks how the appearance setting, the system appearance and the kit theme work together, and
 * how the theme override lists and the UI mode behave. The override tests work on plain lists. The
 * fixture tests follow the path from a setting or a system change, through the window observer and
 * `apply_appearance`, to the colours read back from the app. The last test covers who is told when
 * the mode is stored.
 */
#include "widgets/appearance.h"

#include "ui/input/window_events.h"
#include "ui/kit/theme.h"
#include "ui/test/harness.h"
#include "widgets/mode.h"
#include "widgets/tests/color_text.h"
#include "widgets/theme_presets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ui {
namespace {

using test::hex_text;

std::vector<std::string> keys_of(const kit::ThemeColorList& pairs) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : pairs) keys.emplace_back(key);
  return keys;
}

TEST(ThemeOverrides, BaseThenPrimaryThenTheCaret) {
  const kit::ThemeColorList light = theme_overrides(LIGHT_THEME_OVERRIDES, LIGHT_PRIMARY_COLORS);
  // Base pairs, then primary pairs, then one caret pair. Index 6 below is therefore the first
  // primary pair, and in the dark list index 20 is the last of its 21 base pairs.
  ASSERT_EQ(light.size(), 6u + 6u + 1u);
  EXPECT_EQ(light.front(), (std::pair<std::string_view, std::string_view>("overlay", "#0000005c")));
  EXPECT_EQ(light[6].first, "primary.active.background");
  EXPECT_EQ(light.back(), (std::pair<std::string_view, std::string_view>("caret", "#d70a0f")));

  const kit::ThemeColorList dark = theme_overrides(DARK_THEME_OVERRIDES, DARK_PRIMARY_COLORS);
  ASSERT_EQ(dark.size(), 21u + 6u + 1u);
  EXPECT_EQ(keys_of(dark)[20], "button.danger.active.background");
  EXPECT_EQ(dark.back().second, "#cf3236");

  // With a primary list that holds only a ring, no caret pair is added, so "ring" stays last.
  const std::array<ColorPair, 1> no_accent{{{"ring", "#e0474b99"}}};
  EXPECT_EQ(keys_of(theme_overrides(LIGHT_THEME_OVERRIDES, no_accent)).back(), "ring");
}

TEST(ThemeOverrides, TheKitTakesEveryPair) {
  for (const kit::ThemeColorList& pairs : {theme_overrides(LIGHT_THEME_OVERRIDES, LIGHT_PRIMARY_COLORS),
                                           theme_overrides(DARK_THEME_OVERRIDES, DARK_PRIMARY_COLORS)}) {
    // The copy fails with a message when the kit refuses a pair, so a misspelt key or colour shows
    // up here.
    auto copy = kit::default_light_theme().copy_with("checked", pairs);
    EXPECT_TRUE(copy) << copy.error().message;
  }
}

// Views that redraw the window appearance into the kit theme, as the editor window does.
struct AppearanceFixture : ::testing::Test {
  test::Harness h;
  // Keeps the observer alive for the whole test. Declared after the harness, it is destroyed
  // before it.
  Subscription follow;

  void SetUp() override {
    // A window must exist before its appearance can be observed.
    h.render([](ViewContext&) { return div().into_any_element(); });
    follow = observe_window_appearance(h.window(), [](ViewContext& cx) {
      apply_appearance(effective_appearance(cx.window()), cx.app());
    });
  }
  void set(std::uint8_t setting) {
    h.app().update([&](App& app) { set_appearance(setting, app); });
    // Lets the work caused by the setting finish, so a test can read the theme right after `set`.
    h.run_until_idle();
  }
  bool dark() { return kit::theme_mode(h.app()) == kit::ThemeMode::Dark; }
};

TEST_F(AppearanceFixture, FollowingTheSystemSwitchesThePaletteAndTheKitTheme) {
  // Setting 0 follows the system; in the tests below 1 forces light and 2 forces dark.
  h.set_system_appearance(WindowAppearance::Dark);
  set(0);
  EXPECT_TRUE(dark());
  EXPECT_TRUE(theme_colors(h.app()).is_dark);
  EXPECT_EQ(hex_text(kit::theme_color(h.app(), kit::ThemeColor::Background)), "#1e1e20ff");
  EXPECT_EQ(hex_text(kit::theme_color(h.app(), kit::ThemeColor::Caret)), "#cf3236ff");
  EXPECT_EQ(app_appearance(h.app()), AppAppearance::Follow);

  h.set_system_appearance(WindowAppearance::Light);
  EXPECT_FALSE(dark());
  EXPECT_FALSE(theme_colors(h.app()).is_dark);
  EXPECT_EQ(hex_text(kit::theme_color(h.app(), kit::ThemeColor::TitleBarBackground)), "#f4f4f5ff");
}

TEST_F(AppearanceFixture, AForcedAppearanceIgnoresTheSystem) {
  set(2);
  EXPECT_TRUE(dark());
  EXPECT_EQ(app_appearance(h.app()), AppAppearance::Dark);
  // Counting starts after dark is forced, so only the system changes can add to it. Zero shows
  // that the theme did not even flicker between the two changes.
  int switches = 0;
  Subscription counting = kit::observe_theme(h.app(), [&](App&) {
    ++switches;
    return true;
  });
  h.set_system_appearance(WindowAppearance::Light);
  h.set_system_appearance(WindowAppearance::Dark);
  EXPECT_TRUE(dark());
  EXPECT_EQ(switches, 0);

  set(1);
  EXPECT_FALSE(dark());
  // Shows that the observer was working, which gives the earlier zero its meaning.
  EXPECT_GE(switches, 1);
  // Even a direct call with Dark does not override the forced light setting.
  h.app().update([&](App& app) { apply_appearance(WindowAppearance::Dark, app); });
  EXPECT_FALSE(dark());
}

TEST_F(AppearanceFixture, WithoutASettingAWindowChangeDecides) {
  h.app().update([&](App& app) { apply_appearance(WindowAppearance::Dark, app); });
  EXPECT_TRUE(dark());
  EXPECT_EQ(hex_text(kit::theme_color(h.app(), kit::ThemeColor::PopoverBackground)), "#28282bff");
}

TEST_F(AppearanceFixture, EachModeHasOnePaletteObject) {
  const UiPalette* light = &theme_colors(h.app());
  set(2);
  const UiPalette* dark_palette = &theme_colors(h.app());
  set(1);
  // Addresses are compared, not colours: a switch must select another palette and leave the first
  // in place, so that references to it stay valid.
  EXPECT_NE(light, dark_palette);
  EXPECT_EQ(&theme_colors(h.app()), light);
  // A second app shares the palettes: they are built once for the process.
  test::Harness other;
  EXPECT_EQ(&theme_colors(other.app()), light);
}

TEST(UiModeTest, SettingTheSameValueTellsNobody) {
  test::Harness h;
  EXPECT_EQ(mode(h.app()), 0);
  EXPECT_FALSE(is_advanced_mode(h.app()));
  int told = 0;
  Subscription s = h.app().observe_global<UiMode>([&](App&) {
    ++told;
    return true;
  });
  set_mode(0, h.app());
  // Reading gave 0 before anything was stored, so the first store notifies although the value
  // looks the same. After that only a change does: 0 to 0 stays at one call, 0 to 1 makes two.
  EXPECT_EQ(told, 1);  // the first store makes the value
  set_mode(0, h.app());
  EXPECT_EQ(told, 1);
  set_mode(1, h.app());
  EXPECT_EQ(told, 2);
  EXPECT_TRUE(is_advanced_mode(h.app()));
  set_mode(1, h.app());
  EXPECT_EQ(told, 2);
}

}  // namespace
}  // namespace ui
