#pragma once

// A switch and a checkbox: a click hands the handler the new state; the caller keeps the state.

#include "ui/element.h"

#include <functional>

namespace ui::kit {

using ToggleHandler = std::function<void(bool checked, Window& window, App& app)>;

// Drawn in the kit theme's colours.
Div switch_control(const ElementId& id, bool checked, ToggleHandler on_change, App& app);
Div checkbox(const ElementId& id, bool checked, ToggleHandler on_change, App& app);

}  // namespace ui::kit
