#pragma once

// The placeholder a panel shows when it has nothing to list: an icon in a rounded tile, a title,
// a short explanation and optionally one button that offers the way out.

#include <optional>
#include <string>

#include "ui/element.h"
#include "ui/view_context.h"
#include "widgets/icons.h"
#include "widgets/key_activation.h"

namespace ui::components::empty {

struct EmptyAction {
  std::string label;
  ActivateFn handler;
};

struct EmptyState {
  // Also names the inner parts, as `part_id(id, ...)`; the button is the id's text and "-action"
  // ("learn-empty-action").
  ElementId id;
  std::string title;
  std::string message;
  std::optional<EmptyAction> action;
  IconId icon;

  Div render(ViewContext& cx) const;
  AnyElement into_any_element() && { return component(std::move(*this)); }
};

}  // namespace ui::components::empty
