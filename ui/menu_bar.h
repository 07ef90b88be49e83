#pragma once

// The application's menu bar as a plain model: menus of items that raise actions, with
// ticks, separators, submenus and the platform's Services menu. The app builds it anew
// whenever what it shows changes; the native bar and the window's own menu strip read it.
// Where the native bar sits in a window it takes the kit theme's colours and follows the
// theme's mode.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/actions/action.h"
#include "ui/app.h"
#include "ui/color.h"

namespace ui {

struct MenuBarItem {
  enum class Kind : std::uint8_t { Action, Separator, Services, Submenu };
  Kind kind = Kind::Action;
  std::string title;
  std::shared_ptr<const Action> action;
  bool checked = false;
  std::vector<MenuBarItem> items;  // a submenu's

  static MenuBarItem with_action(std::string title, const Action& action, bool checked = false);
  static MenuBarItem separator();
  static MenuBarItem services(std::string title);
  static MenuBarItem submenu(std::string title, std::vector<MenuBarItem> items);
};

struct MenuBarMenu {
  std::string title;
  std::vector<MenuBarItem> items;
};

// The colours of a bar drawn in a window and of its drop-down menus.
struct MenuBarColors {
  Hsla bar;
  Hsla text;
  Hsla menu;  // the drop-down menus' background
  Hsla highlight;  // the open title and the item under the pointer
  Hsla highlighted_text;
};

// The menus last set, as the app-wide global the window's menu strip reads.
struct AppMenus {
  std::vector<MenuBarMenu> menus;
};

// Replaces the application's menus and shows them on the platform's native bar, from then on
// in the colours of the kit theme in force.
void set_app_menus(App& app, std::vector<MenuBarMenu> menus);
// Names the window that carries the native bar where the bar sits in a window (everywhere but
// macOS): the application's main window. None: the bar is in no window.
void set_menu_bar_window(App& app, std::optional<WindowHandle> window);
// The menus last set; none before the first.
const std::vector<MenuBarMenu>& app_menus(App& app);
// The bar's colours in the kit theme in force: the title bar's background under the
// foreground, menus on the popover background, the accent under the highlighted item.
MenuBarColors menu_bar_colors(App& app);

}  // namespace ui
