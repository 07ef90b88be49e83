/*
 * Looks up the action's display binding, writes each keystroke in binding notation and converts
 * that to the platform's form, with spaces between keystrokes.
 */
#include "ui/kit/binding_text.h"

#include "ui/keymap/keymap.h"
#include "ui/keymap/keystroke_glyphs.h"

namespace ui::kit {

std::optional<std::string> binding_text(App& app, const Action& action) {
  const KeyBinding* binding = keymap(app).display_binding(action);
  if (!binding) return std::nullopt;
  std::string shown;
  for (const Keystroke& keystroke : binding->keystrokes()) {
    if (!shown.empty()) shown += ' ';
    shown += kbd::format_keystroke(keystroke.text());
  }
  return shown;
}

}  // namespace ui::kit
