#pragma once

// The application's menus inside a window: one button per menu, each opening that menu (full),
// or one menu button opening every menu as a submenu (compact). The menus are read from the
// app's menu list at every render; a choice raises its action at the element that had the focus
// when the popup opened.

#include <vector>

#include "ui/element.h"
#include "ui/kit/menu.h"
#include "ui/menu_bar.h"
#include "ui/view_context.h"

namespace ui::chrome {

inline constexpr float kMenuButtonHeight = 28;
inline constexpr float kMenuPopupMinWidth = 220;
inline constexpr float kCompactPopupMinWidth = 200;

struct MenuStrip {
  bool compact = false;

  Div render(ViewContext& cx) const;
  AnyElement into_any_element() && { return component(std::move(*this)); }
};

// The popup entries of a menu's items: a separator never first and never after another, the
// system's own menus left out, submenus and actions (with their tick) as they are.
std::vector<kit::MenuItem> popup_items(const std::vector<MenuBarItem>& items);

}  // namespace ui::chrome
