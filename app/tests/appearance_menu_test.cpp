#include <gtest/gtest.h>

#include <string>

#include "app/app_menus.h"
#include "app/orvandel_app.h"
#include "app/shell_app.h"
#include "app/shell_run.h"
#include "base/testing/file_test_folder.h"
#include "prefs/preferences_saver.h"
#include "shell/main_window.h"
#include "texts/language.h"
#include "ui/input/dispatch.h"
#include "ui/kit/theme.h"
#include "ui/menu_bar.h"
#include "ui/test/harness.h"
#include "ui/window.h"

namespace sound_app::app {
namespace {

const ui::MenuBarItem* find_item(const std::vector<ui::MenuBarItem>& items, std::string_view title) {
  for (const ui::MenuBarItem& item : items) {
    if (item.title == title) return &item;
  }
  return nullptr;
}

class AppearanceMenuTest : public base::testing::FileTestFolder {};

// The whole launch in process, then View › Appearance › Dark as the menu bar raises it.
TEST_F(AppearanceMenuTest, ViewAppearanceDarkSwitchesTheThemeAndSavesDark) {
  shell::set_app(orvandel_app());
  ::setenv("HOME", path("home").c_str(), 1);
  ::unsetenv("XDG_DATA_HOME");
  l10n::ui_language = 0;
  ui::test::Harness h;
  shell::LaunchNeighbours neighbours = shell::program_launch_neighbours();
  neighbours.install_quit_guard = [](ui::App&) {};
  neighbours.editor_start_up = [](EditorStartUp start, ui::App& app) {
    StartUpNeighbours start_up = program_start_up_neighbours();
    start_up.primary_screen = [] { return ui::Size{1920, 1080}; };
    editor_start_up(std::move(start), app, start_up);
  };
  auto quit = base::make_channel<QuitRequest>();
  auto open = base::make_channel<OpenRequest>();
  shell::run(StartupHandover{{}, StartupLoader([] { return shell::prefs::StartupState{}; }), std::move(quit.first),
                             std::move(quit.second), std::move(open.second), false},
             h.app(), neighbours);
  h.run_until_idle();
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
  shell::prefs::flush_preferences_saves(h.app());
  const std::string saved = read_text(path("home") / ".local/share/hu.zorvik.sound/preferences.json");
  EXPECT_NE(saved.find(R"("appearance": "dark")"), std::string::npos) << saved;
  // The menu bar was built again and ticks Dark now.
  const auto& rebuilt = ui::app_menus(h.app());
  const auto view_again = std::ranges::find(rebuilt, std::string("View"), &ui::MenuBarMenu::title);
  ASSERT_NE(view_again, rebuilt.end());
  EXPECT_TRUE(find_item(find_item(view_again->items, "Appearance")->items, "Dark")->checked);
}

}  // namespace
}  // namespace sound_app::app
