/*
 * Runs the whole application in process, picks Dark out of the menu bar's own data and dispatches
 * that item's action on the main window. The theme, the preferences file on disk and the menus are
 * then checked for the change.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/app_menus.h"
#include "app/tests/in_process_launch.h"
#include "base/testing/file_test_folder.h"
#include "prefs/preferences_saver.h"
#include "shell/main_window.h"
#include "ui/input/dispatch.h"
#include "ui/kit/theme.h"
#include "ui/menu_bar.h"
#include "ui/test/harness.h"
#include "ui/window.h"

namespace sound_app::app {
namespace {

// The pointer leads into `items` and holds no longer than that vector does. The first exact match
// wins; no match gives null.
const ui::MenuBarItem* find_item(const std::vector<ui::MenuBarItem>& items, std::string_view title) {
  for (const ui::MenuBarItem& item : items) {
    if (item.title == title) return &item;
  }
  return nullptr;
}

class AppearanceMenuTest : public base::testing::FileTestFolder {};

// The whole launch in process, then View › Appearance › Dark as the menu bar raises it.
TEST_F(AppearanceMenuTest, ViewAppearanceDarkSwitchesTheThemeAndSavesDark) {
  ui::test::Harness h;
  testing::launch_in_process(h, path("home"));
  // Starting from Light makes the later check for Dark prove a switch and not a default.
  ASSERT_EQ(ui::kit::theme_mode(h.app()), ui::kit::ThemeMode::Light);

  const auto& menus = ui::app_menus(h.app());
  const auto view = std::ranges::find(menus, std::string("View"), &ui::MenuBarMenu::title);
  ASSERT_NE(view, menus.end());
  const ui::MenuBarItem* appearance = find_item(view->items, "Appearance");
  ASSERT_NE(appearance, nullptr);
  const ui::MenuBarItem* dark = find_item(appearance->items, "Dark");
  ASSERT_NE(dark, nullptr);
  ui::Window* window = h.app().find_window(h.app().global<shell::MainWindow>().window->id);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(h.app().update([&](ui::App& app) { return ui::dispatch_action(*window, app, *dark->action); }));
  h.run_until_idle();

  EXPECT_EQ(ui::kit::theme_mode(h.app()), ui::kit::ThemeMode::Dark);
  // The file is read straight from disk below, so pending saves have to be flushed first.
  shell::prefs::flush_preferences_saves(h.app());
  const std::string saved = read_text(path("home") / ".local/share/hu.zorvik.sound/preferences.json");
  EXPECT_NE(saved.find(R"("appearance": "dark")"), std::string::npos) << saved;
  // The menu bar was built again and ticks Dark now.
  const auto& rebuilt = ui::app_menus(h.app());
  // The View menu is looked up again because `view` belongs to the menus as they were before the
  // switch.
  const auto view_again = std::ranges::find(rebuilt, std::string("View"), &ui::MenuBarMenu::title);
  ASSERT_NE(view_again, rebuilt.end());
  EXPECT_TRUE(find_item(find_item(view_again->items, "Appearance")->items, "Dark")->checked);
}

}  // namespace
}  // namespace sound_app::app
