#pragma once

// The editor's keyboard shortcuts, registered once at start-up as one batch.

#include "ui/keymap/keymap.h"

#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace ui {
class App;
}

namespace sound_app::app {

struct KeyBindingText {
  std::string_view keystrokes;
  std::shared_ptr<const ui::Action> action;
  std::string_view context;
};

// The table in registration order.
const std::vector<KeyBindingText>& editor_key_binding_table();

// The application-wide bindings, without a key context, in registration order.
const std::vector<KeyBindingText>& app_key_binding_table();

// Builds every binding of a table; a text that does not parse stops the program.
std::vector<ui::KeyBinding> key_bindings_from(std::span<const KeyBindingText> table);
std::vector<ui::KeyBinding> editor_key_bindings();

// Adds the editor's bindings to the application's keymap in one batch.
void register_editor_key_bindings(ui::App& app);
void register_app_key_bindings(ui::App& app);

}  // namespace sound_app::app
