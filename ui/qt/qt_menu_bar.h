#pragma once

// The application's menus as a QMenuBar. Key equivalents are shown as text only: no Qt shortcut
// is made, so every key still reaches the window and its keymap. A bar in a window is coloured
// by palette, which the styles of Linux desktops honour.

#include <QMenuBar>
#include <QString>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "ui/keymap/keymap.h"
#include "ui/menu_bar.h"

namespace ui::qt {

// The keystrokes as the shortcut glyphs write them ("Ctrl+Shift+Z" here, "Strg+Umschalt+Z" in
// German, "⇧⌘Z" on macOS), separated by commas; none without a keystroke.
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

// Gives `bar` and every menu under it `colors`. The menus are windows of their own, which no
// palette reaches from the bar.
void color_menu_bar(QMenuBar& bar, const MenuBarColors& colors);

}  // namespace ui::qt
