#pragma once

// The application's menus as a QMenuBar. Key equivalents are shown as text only: no Qt shortcut
// is made, so every key still reaches the window and its keymap.

#include <QMenuBar>
#include <QString>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "ui/keymap/keymap.h"
#include "ui/menu_bar.h"

namespace ui::qt {

// The keystrokes as the platform writes them ("Ctrl+Shift+Z" here, "⇧⌘Z" on macOS); none for
// a key Qt cannot name.
std::optional<QString> key_equivalent_text(const std::vector<Keystroke>& keystrokes);

// What an item shows: the title with every "&" kept literal, then the key equivalent after a tab.
QString menu_item_text(std::string_view title, const std::optional<QString>& key_equivalent);

struct MenuBarOptions {
  // The platform's Services menu and the separator after it; only macOS has one.
  bool with_services = false;
  // Called once each time an item is chosen.
  std::function<void(const Action&)> raise;
};

// Fills the empty `bar` with the menus, each action item showing its display binding's keystrokes.
void fill_menu_bar(QMenuBar& bar, const std::vector<MenuBarMenu>& menus, const Keymap& keymap,
                   const MenuBarOptions& options);

}  // namespace ui::qt
