/*
 * Binds Tab and Shift+Tab to two actions and builds the column that answers them by moving the
 * window's focus; the keys need both, the bindings in the keymap and the column around the focused
 * element.
 */
#include "ui/kit/root.h"

#include "ui/actions/root_actions.h"
#include "ui/input/dispatch.h"
#include "ui/view_context.h"

namespace ui::kit {

std::vector<KeyBinding> root_key_bindings() {
  std::vector<KeyBinding> bindings;
  bindings.emplace_back(std::vector{Keystroke{.modifiers = {}, .key = "tab"}}, std::make_unique<root::Tab>(), std::nullopt);
  bindings.emplace_back(std::vector{Keystroke{.modifiers = {.shift = true}, .key = "tab"}},
                        std::make_unique<root::TabPrev>(), std::nullopt);
  return bindings;
}

Div root() {
  return div()
      .size_full()
      .flex_col()
      .on_action<root::Tab>([](const root::Tab&, EventContext& context) { focus_next(context.window()); })
      .on_action<root::TabPrev>([](const root::TabPrev&, EventContext& context) { focus_previous(context.window()); });
}

}  // namespace ui::kit
