#pragma once

// The whole program's launch in process on the harness's app, with `home` as the home folder:
// no quit guard, a 1920 × 1080 primary screen, no documents and the default start-up state; the
// icon set installed as the program's Qt set-up installs it.

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "app/orvandel_app.h"
#include "app/shell_app.h"
#include "app/shell_run.h"
#include "texts/language.h"
#include "ui/frame.h"
#include "ui/input/dispatch.h"
#include "ui/input/pointer.h"
#include "ui/menu_bar.h"
#include "ui/test/harness.h"
#include "ui/window.h"
#include "widgets/icons.h"

namespace sound_app::app::testing {

inline void launch_in_process(ui::test::Harness& h, const std::filesystem::path& home) {
  shell::set_app(orvandel_app());
  ui::set_asset_loader(ui::icon_set_loader());
  ::setenv("HOME", home.c_str(), 1);
  ::unsetenv("XDG_DATA_HOME");
  l10n::ui_language = 0;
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
}

// Chooses the item `title` of the menu `menu` as the menu bar raises it, at `window`.
inline void choose_menu_item(ui::test::Harness& h, ui::Window& window, std::string_view menu, std::string_view title) {
  const auto& menus = ui::app_menus(h.app());
  const auto found = std::ranges::find(menus, std::string(menu), &ui::MenuBarMenu::title);
  ASSERT_NE(found, menus.end()) << menu;
  const auto item = std::ranges::find(found->items, std::string(title), &ui::MenuBarItem::title);
  ASSERT_NE(item, found->items.end()) << title;
  EXPECT_TRUE(h.app().update([&](ui::App& app) { return ui::dispatch_action(window, app, *item->action); }));
  h.run_until_idle();
}

// A press and release of the left button at the centre of the element `id` of `window`, which
// the app opened itself, so events go to it rather than to the harness's window.
inline void click_element(ui::test::Harness& h, ui::Window& window, std::string_view id) {
  const ui::FrameNode* node = window.frame() ? window.frame()->find(id) : nullptr;
  ASSERT_NE(node, nullptr) << id;
  const ui::Point at{node->bounds.origin.x + node->bounds.size.width / 2,
                     node->bounds.origin.y + node->bounds.size.height / 2};
  h.app().update([&](ui::App& app) {
    ui::dispatch_mouse_down(window, app, ui::MouseDownEvent{ui::MouseButton::Left, at, {}, 1});
    ui::dispatch_mouse_up(window, app, ui::MouseUpEvent{ui::MouseButton::Left, at, {}, 1});
  });
  h.run_until_idle();
}

}  // namespace sound_app::app::testing
