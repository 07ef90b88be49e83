#pragma once

// The launched application's window kept as PNGs in English and German, light and dark, as a
// user switches them in the settings while the window stays open.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/app_menus.h"
#include "prefs/preferences_update.h"
#include "texts/lookup.h"
#include "ui/kit/theme.h"
#include "ui/menu_bar.h"
#include "ui/test/harness.h"

namespace sound_app::app::testing {

// Where a test's screenshots go: $ORV_BINARY_DIR/screenshots/<folder>/.
inline std::filesystem::path screenshots_folder(std::string_view folder) {
  const char* binary = std::getenv("ORV_BINARY_DIR");
  return std::filesystem::path(binary ? binary : ".") / "screenshots" / folder;
}

// Draws the window in each language and appearance and saves it as
// <folder>/<name>-<en|de>-<light|dark>.png; English and light afterwards.
inline void save_window_screenshots(ui::test::Harness& h, std::string_view folder, std::string_view name) {
  using shell::prefs::Appearance;
  using shell::prefs::Language;
  std::filesystem::create_directories(screenshots_folder(folder));
  for (const Language language : {Language::en, Language::de}) {
    for (const bool dark : {false, true}) {
      const std::string shot = std::string(name) + (language == Language::en ? "-en" : "-de") + (dark ? "-dark" : "-light");
      SCOPED_TRACE(shot);
      shell::prefs::update_preferences(h.app(), [&](shell::prefs::Preferences& p) {
        p.language = language;
        p.appearance = dark ? Appearance::Dark : Appearance::Light;
      });
      h.run_until_idle();
      EXPECT_EQ(ui::kit::theme_mode(h.app()), dark ? ui::kit::ThemeMode::Dark : ui::kit::ThemeMode::Light);
      ASSERT_GE(ui::app_menus(h.app()).size(), 2u);
      const l10n::ShellTexts& shell = l10n::texts<l10n::ShellTexts>(language);
      EXPECT_EQ(ui::app_menus(h.app())[1].title,
                kPlatformMenuForm == MenuForm::Mac ? shell.menu_file : shell.menu_file_desktop);
      EXPECT_TRUE(h.save_png((screenshots_folder(folder) / (shot + ".png")).string()));
    }
  }
  shell::prefs::update_preferences(h.app(), [](shell::prefs::Preferences& p) {
    p.language = Language::en;
    p.appearance = Appearance::Light;
  });
  h.run_until_idle();
}

}  // namespace sound_app::app::testing
