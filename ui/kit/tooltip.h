#pragma once

// Tooltips: built on demand once the pointer has rested 500 ms on their element, hidden when it
// leaves, on a press and on a key.

#include "ui/actions/action.h"
#include "ui/app.h"
#include "ui/element.h"
#include "ui/view_context.h"

#include <chrono>
#include <functional>
#include <string>

namespace ui::kit {

inline constexpr Duration kTooltipDelay = std::chrono::milliseconds(500);

// Draws the card of the tooltip of the element `owner`, naming the card's parts from `owner`.
using TooltipBuilder = std::function<AnyElement(const ElementId& owner, ViewContext&)>;

// Gives `element` (which needs an id) a tooltip `part_id(id, "tooltip")`, kept under that id: a
// box below the element holding what the builder draws for `id`, its own card, kept inside the
// window (`keep_in_window`).
Div with_tooltip(const ElementId& id, Div element, TooltipBuilder builder, ViewContext& cx);

// The kit's plain tooltip card for the tooltip of the element `id`: a label `part_id(id, "tooltip-label")`
// and, when `action` is bound, its display binding `part_id(id, "tooltip-binding")`.
AnyElement plain_tooltip(const ElementId& id, const std::string& label, const Action* action, ViewContext& cx);

}  // namespace ui::kit
