#pragma once

// Popup menus, built when they open: items with a label and an action or a handler, a check
// mark, disabled items, separators and submenus. A row is 24 px high and keeps its texts on one
// line: the label, then the key binding of its action. The menu is as wide as its widest row, at
// most the window's width less 64 px, where a label too long ends with "…"; at most the window's
// height less 64 px tall, scrolling beyond. It is drawn in the window's text style wherever it
// opens. An action goes to the element that was focused when the menu was built (the root view's
// element without focus); a choice closes the menu first.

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
  float min_width = 160;  // px, however narrow its rows
};

// A menu's parts are named from its id (ui/element_id.h): its list `part_id(id, "items")`, the
// rows `part_id(id, ElementId("item", i))` with their `part_id(row, "label")` and
// `part_id(row, "shortcut")`, separators `part_id(id, ElementId("separator", i))`,
// a submenu `part_id(id, ElementId("submenu", i))` with parts of its own, and the built menu kept
// under `part_id(id, "menu")`.

// A trigger that opens a menu under it: a popover (ui/kit/popover.h) under `id`.
Div dropdown_menu(const ElementId& id, AnyElement trigger, MenuBuilder build, ViewContext& cx,
                  MenuOptions options = {});

// Content that opens a menu on a right press: its root is `id`, the menu's panel
// `part_id(id, "panel")`, the open state `part_id(id, "open")`.
Div context_menu(const ElementId& id, AnyElement content, MenuBuilder build, ViewContext& cx,
                 MenuOptions options = {});

}  // namespace ui::kit
