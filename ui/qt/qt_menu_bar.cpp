#include "ui/qt/qt_menu_bar.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QPalette>

#include "ui/qt/colors.h"

namespace ui::qt {
namespace {

std::optional<int> qt_key(std::string_view key) {
  static constexpr std::pair<std::string_view, int> kNamed[] = {
      {"enter", Qt::Key_Return}, {"tab", Qt::Key_Tab},       {"escape", Qt::Key_Escape},
      {"backspace", Qt::Key_Backspace}, {"delete", Qt::Key_Delete}, {"space", Qt::Key_Space},
      {"home", Qt::Key_Home},    {"end", Qt::Key_End},       {"left", Qt::Key_Left},
      {"right", Qt::Key_Right},  {"up", Qt::Key_Up},         {"down", Qt::Key_Down},
      {"pageup", Qt::Key_PageUp}, {"pagedown", Qt::Key_PageDown}, {"insert", Qt::Key_Insert},
      {"menu", Qt::Key_Menu}};
  for (const auto& [name, code] : kNamed) {
    if (key == name) return code;
  }
  if (key.size() == 1) {
    const char c = key.front();
    if (c >= 'a' && c <= 'z') return Qt::Key_A + (c - 'a');
    if (c > ' ' && c < 0x7f) return c;
  }
  if (key.size() >= 2 && key.front() == 'f') {
    int number = 0;
    for (char digit : key.substr(1)) {
      if (digit < '0' || digit > '9') return std::nullopt;
      number = number * 10 + (digit - '0');
    }
    if (number >= 1 && number <= 24) return Qt::Key_F1 + number - 1;
  }
  return std::nullopt;
}

Qt::KeyboardModifiers qt_modifiers(const Modifiers& m) {
  // Qt's Control is the command key on every platform (⌘ on macOS), Meta the control key.
  Qt::KeyboardModifiers flags;
  if (m.command) flags |= Qt::ControlModifier;
  if (m.control) flags |= Qt::MetaModifier;
  if (m.alt) flags |= Qt::AltModifier;
  if (m.shift) flags |= Qt::ShiftModifier;
  return flags;
}

void fill_menu(QMenu& menu, const std::vector<MenuBarItem>& items, const Keymap& keymap,
               const MenuBarOptions& options) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    const MenuBarItem& item = items[i];
    switch (item.kind) {
      case MenuBarItem::Kind::Separator:
        menu.addSeparator();
        break;
      case MenuBarItem::Kind::Services:
        if (options.with_services) {
          menu.addMenu(menu_item_text(item.title, std::nullopt));
        } else if (i + 1 < items.size() && items[i + 1].kind == MenuBarItem::Kind::Separator) {
          ++i;
        }
        break;
      case MenuBarItem::Kind::Submenu:
        fill_menu(*menu.addMenu(menu_item_text(item.title, std::nullopt)), item.items, keymap, options);
        break;
      case MenuBarItem::Kind::Action: {
        std::optional<QString> keys;
        if (const KeyBinding* binding = keymap.display_binding(*item.action)) {
          keys = key_equivalent_text(binding->keystrokes());
        }
        QAction* action = menu.addAction(menu_item_text(item.title, keys));
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        QObject::connect(action, &QAction::triggered, action,
                         [raise = options.raise, raised = item.action] { raise(*raised); });
        break;
      }
    }
  }
}

// A palette for text on `surface`: the bar's title and items draw on Window and Button, the
// menus of the Fusion style on Base.
QPalette palette_on(const Hsla& surface, const MenuBarColors& colors) {
  QPalette palette;
  for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Base}) {
    palette.setColor(role, to_qcolor(surface));
  }
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
    palette.setColor(role, to_qcolor(colors.text));
  }
  palette.setColor(QPalette::Highlight, to_qcolor(colors.highlight));
  palette.setColor(QPalette::HighlightedText, to_qcolor(colors.highlighted_text));
  return palette;
}

}  // namespace

std::optional<QString> key_equivalent_text(const std::vector<Keystroke>& keystrokes) {
  if (keystrokes.empty() || keystrokes.size() > 4) return std::nullopt;
  QKeyCombination combinations[4] = {QKeyCombination::fromCombined(0), QKeyCombination::fromCombined(0),
                                     QKeyCombination::fromCombined(0), QKeyCombination::fromCombined(0)};
  for (std::size_t i = 0; i < keystrokes.size(); ++i) {
    const std::optional<int> key = qt_key(keystrokes[i].key);
    if (!key) return std::nullopt;
    combinations[i] = QKeyCombination(qt_modifiers(keystrokes[i].modifiers), static_cast<Qt::Key>(*key));
  }
  const QKeySequence sequence(combinations[0], combinations[1], combinations[2], combinations[3]);
  return sequence.toString(QKeySequence::NativeText);
}

QString menu_item_text(std::string_view title, const std::optional<QString>& key_equivalent) {
  QString text = QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
  text.replace(QLatin1Char('&'), QLatin1String("&&"));
  if (key_equivalent) text += QLatin1Char('\t') + *key_equivalent;
  return text;
}

void fill_menu_bar(QMenuBar& bar, const std::vector<MenuBarMenu>& menus, const Keymap& keymap,
                   const MenuBarOptions& options) {
  for (const MenuBarMenu& menu : menus) {
    fill_menu(*bar.addMenu(menu_item_text(menu.title, std::nullopt)), menu.items, keymap, options);
  }
}

void color_menu_bar(QMenuBar& bar, const MenuBarColors& colors) {
  bar.setPalette(palette_on(colors.bar, colors));
  const QPalette menus = palette_on(colors.menu, colors);
  for (QMenu* menu : bar.findChildren<QMenu*>()) menu->setPalette(menus);
}

}  // namespace ui::qt
