#pragma once

// A switch and a checkbox: a click hands the handler the new state; the caller keeps the state.
// Assistive tools see their role and checked state; the caller names them with
// `.accessible_name(...)` on the returned element.

#include "ui/element.h"
#include "ui/view_context.h"

#include <functional>

namespace ui::kit {

// Told the new checked state.
using ToggleHandler = Listener<bool>;

// Drawn in the kit theme's colours; the switch's thumb is `part_id(id, "thumb")`, the checkbox's
// mark `part_id(id, "check")`.
Div switch_control(const ElementId& id, bool checked, ToggleHandler on_change, ViewContext& cx);
Div checkbox(const ElementId& id, bool checked, ToggleHandler on_change, ViewContext& cx);

}  // namespace ui::kit
