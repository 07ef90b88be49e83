#pragma once

// The key binding that menus and tooltips show for an action.

#include <optional>
#include <string>

#include "ui/actions/action.h"
#include "ui/app.h"

namespace ui::kit {

// The keymap's display binding of `action` as glyphs, its keystrokes one after another ("⌘K ⌘S");
// nothing when the action is unbound.
std::optional<std::string> binding_text(App& app, const Action& action);

}  // namespace ui::kit
