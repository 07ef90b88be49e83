#pragma once

// The floating card of a guide's steps: a title, a close button, one numbered row per step with
// check marks for the steps done, and "Done" once all are. The owner marks steps done and stops
// drawing the card when `on_close` is called.

#include <optional>
#include <string>
#include <vector>

#include "ui/element.h"
#include "ui/view_context.h"
#include "widgets/key_activation.h"

namespace ui::components::checklist {

struct ChecklistItem {
  std::string label;
  bool done = false;
};

struct Checklist {
  ElementId id;
  std::string title;
  std::vector<ChecklistItem> items;
  // A line under the current step only.
  std::optional<std::string> hint;
  // Without it the card has neither its close button nor "Done".
  ActivateFn on_close;

  explicit Checklist(ElementId id) : id(std::move(id)) {}

  Div render(ViewContext& cx) const;
  AnyElement into_any_element() && { return component(std::move(*this)); }
};

}  // namespace ui::components::checklist
