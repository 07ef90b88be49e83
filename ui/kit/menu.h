#pragma once

// Popup menus, built when they open: items with a label and an action or a handler, a check
// mark, disabled items, separators and submenus. At most the window's height less 64 px tall,
// scrolling beyond. An action goes to the element that was focused when the menu was built (the
// window root without focus); a choice closes the menu first.

#include "ui/actions/action.h"
#include "ui/app.h"
#include "ui/element.h"
#include "ui/view_context.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui::kit {

inline constexpr float kMenuWindowMargin = 64;

struct MenuItem {
  enum class Kind : std::uint8_t { Item, Separator, Submenu };
  Kind kind = Kind::Item;
  std::string label;
  std::shared_ptr<const Action> action;
  std::function<void(ViewContext&)> handler;
  bool checked = false;
  bool disabled = false;
  std::vector<MenuItem> submenu;

  static MenuItem with_action(std::string label, const Action& action);
  static MenuItem with_handler(std::string label, std::function<void(ViewContext&)> handler);
  static MenuItem separator();
  static MenuItem nested(std::string label, std::vector<MenuItem> items);
  MenuItem&& check(bool on = true) && { checked = on; return std::move(*this); }
  MenuItem&& disable(bool on = true) && { disabled = on; return std::move(*this); }
};

using MenuBuilder = std::function<std::vector<MenuItem>(ViewContext&)>;

struct MenuOptions {
  float min_width = 160;
};

// A trigger that opens a menu under it; kept under "dropdown-menu:" + the id's text.
Div dropdown_menu(const ElementId& id, AnyElement trigger, MenuBuilder build, ViewContext& cx,
                  MenuOptions options = {});

// Content that opens a menu on a right press; kept under "context-menu-" + the id's text.
Div context_menu(const ElementId& id, AnyElement content, MenuBuilder build, ViewContext& cx,
                 MenuOptions options = {});

}  // namespace ui::kit
