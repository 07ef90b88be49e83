#pragma once

// The tooltip every control explains itself with: a bold title, optionally the shortcut as
// glyphs beside it, a line of detail and the other name users may know the function by.

#include <optional>
#include <string>
#include <vector>

#include "ui/element.h"
#include "ui/kit/tooltip.h"
#include "ui/view_context.h"

namespace ui::components::tooltip {

struct Tip {
  std::string title;
  std::optional<std::string> detail;
  // A keystroke in binding notation ("cmd-shift-e").
  std::optional<std::string> shortcut;
  // Shown as the current language's "Also called: {name}".
  std::optional<std::string> also_called;

  // The card, drawn in the current language and theme whenever it draws, its parts named from
  // `owner`, the element it explains: `part_id(owner, "tooltip-card")`, and inside it
  // "tooltip-title-row", "tooltip-title", "tooltip-shortcut", "tooltip-detail" and
  // "tooltip-also-called", each as `part_id(owner, ...)`.
  Div render(const ElementId& owner, ViewContext& cx) const;

  // The tooltip's view holding `tip`, for the element `owner`; a card shown on its own, outside
  // a tooltip, is named from "tip".
  static AnyElement build(Tip tip, ViewContext& cx, ElementId owner = ElementId("tip"));
  // The builder a component registers on its element: builds a copy of `tip` when shown.
  static kit::TooltipBuilder tooltip(Tip tip);
};

// The shadows of the card, shared by every floating panel of the widget library.
std::vector<BoxShadow> card_shadows(bool dark);

// The card's width for `tip`: its widest line plus the padding, at most 300 px.
float tip_width(const Tip& tip, ViewContext& cx);

}  // namespace ui::components::tooltip
