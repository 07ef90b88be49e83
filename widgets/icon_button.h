#pragma once

// The small square icon-only button of tool rows and headers: a toggled look, a tooltip shown
// only while the pointer rests on it without having pressed it, and a handler or a command.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/actions/action.h"
#include "ui/element.h"
#include "ui/view_context.h"
#include "widgets/icons.h"
#include "widgets/tooltip.h"

namespace ui::widgets {

using IconClickFn = std::function<void(const ClickEvent&, ViewContext&)>;

struct IconButton {
  // The icon's file ("icons/repeat.svg"), drawn at 16 × 16 in the button's colour.
  std::string icon;
  ElementId id;
  // A plain tooltip; the key binding of `action` joins it.
  std::optional<std::string> label;
  std::optional<components::tooltip::Tip> tip;
  // Dispatched to the window on a click when there is no `on_click`.
  std::shared_ptr<const Action> action;
  IconClickFn on_click;
  bool selected = false;
  bool disabled = false;

  IconButton(ElementId id, IconId icon) : icon(icon.path()), id(std::move(id)) {}
  IconButton&& with_label(std::string text) && { label = std::move(text); return std::move(*this); }
  IconButton&& with_tip(components::tooltip::Tip t) && { tip = std::move(t); return std::move(*this); }
  IconButton&& with_action(const Action& a) && { action = a.boxed_clone(); return std::move(*this); }
  IconButton&& with_on_click(IconClickFn fn) && { on_click = std::move(fn); return std::move(*this); }
  IconButton&& with_selected(bool on) && { selected = on; return std::move(*this); }
  IconButton&& with_disabled(bool on) && { disabled = on; return std::move(*this); }

  Div render(ViewContext& cx) const;
  AnyElement into_any_element() && { return component(std::move(*this)); }
};

}  // namespace ui::widgets
