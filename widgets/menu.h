#pragma once

// The application's drop-down menu, the content of a kit popover: rows with an icon slot, a
// label cut to fit, an optional shortcut chip, danger and disabled looks, and separator lines.
// It keeps no state and takes no keys; the popover owns opening and closing. `Trigger` is the
// element that opens such a popover.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ui/element.h"
#include "ui/kit/popover.h"
#include "ui/view_context.h"
#include "widgets/icons.h"

namespace ui::components::menu {

// Shared, so that a copied entry runs the same callback.
using MenuHandler = std::shared_ptr<const std::function<void(ViewContext&)>>;

inline MenuHandler menu_handler(std::function<void(ViewContext&)> fn) {
  return std::make_shared<const std::function<void(ViewContext&)>>(std::move(fn));
}

struct MenuEntry {
  std::string id;
  std::string label;
  // A keystroke in binding notation, shown as glyphs; a hint only.
  std::optional<std::string> shortcut;
  MenuHandler handler;
  std::optional<IconId> icon;
  bool danger = false;
  bool disabled = false;

  MenuEntry(std::string id, std::string label, MenuHandler handler)
      : id(std::move(id)), label(std::move(label)), handler(std::move(handler)) {}
  MenuEntry&& with_shortcut(std::string keys) && { shortcut = std::move(keys); return std::move(*this); }
  MenuEntry&& with_icon(IconId i) && { icon = i; return std::move(*this); }
  MenuEntry&& with_danger(bool on) && { danger = on; return std::move(*this); }
  MenuEntry&& with_disabled(bool on) && { disabled = on; return std::move(*this); }
};

struct MenuSeparator {};

using MenuItem = std::variant<MenuEntry, MenuSeparator>;

struct Menu {
  std::vector<MenuItem> items;

  Div render(ViewContext& cx) const;
  AnyElement into_any_element() && { return component(std::move(*this)); }
};

// The element that opens a menu's popover; drawn unchanged whether the popover is open or not.
struct Trigger {
  AnyElement child;
  bool is_open = false;

  explicit Trigger(AnyElement element) : child(std::move(element)) {}
  Trigger&& open(bool state) && { is_open = state; return std::move(*this); }
  AnyElement into_any_element() && { return std::move(child); }
};

// A handler that closes the popover of `handle` first, then runs `handler`.
MenuHandler closing_first(kit::PopoverHandle handle, MenuHandler handler);

// The floating look of the widget library's popovers: 8 px corners, the palette's popover
// colour and the tooltip's two shadows.
Div floating_panel(Div panel, ViewContext& cx);

}  // namespace ui::components::menu
