/*
 * Builds a QMenuBar from menu descriptions: fill_menu_bar adds a QMenu for each menu, and the
 * recursive fill_menu adds its entries. Key bindings are looked up while filling and written into
 * the item texts, so a later keymap change does not alter a filled bar. color_menu_bar reaches
 * just the menus that exist when it runs, so it belongs after the filling.
 */
#include "ui/qt/qt_menu_bar.h"

#include <QAction>
#include <QMenu>
#include <QPalette>

#include "ui/keymap/keystroke_glyphs.h"
#include "ui/qt/colors.h"

namespace ui::qt {
namespace {

// Calls itself for submenus, at any depth. An Action item must have `action` set, since it is
// dereferenced for the binding lookup and again when chosen.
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
          // Skips the separator after the left-out Services item, so that two do not meet. With
          // Separator, Services, Separator, Quit, `i` goes from 1 to 2 here and the loop moves it
          // on to Quit.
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
        // Only a checked item is made checkable; the others stay plain commands.
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        // The lambda holds copies of the callback and of `item.action`, so it does not refer to
        // `options` or `items` after filling. The connection ends with the QAction.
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
  // None rather than an empty string, so that menu_item_text adds no tab.
  if (keystrokes.empty()) return std::nullopt;
  std::string shown;
  for (const Keystroke& keystroke : keystrokes) {
    if (!shown.empty()) shown += ", ";
    shown += kbd::format_keystroke(keystroke.text());
  }
  return QString::fromStdString(shown);
}

QString menu_item_text(std::string_view title, const std::optional<QString>& key_equivalent) {
  QString text = QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
  // Qt reads a single "&" as a mnemonic mark. "Cut & Paste" becomes "Cut && Paste", which is drawn
  // with one "&".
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
  // findChildren searches the whole tree below the bar, so submenus are coloured too.
  for (QMenu* menu : bar.findChildren<QMenu*>()) menu->setPalette(menus);
}

}  // namespace ui::qt
