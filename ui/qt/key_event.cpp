/*
 * Translates a Qt key press into a key name, modifiers and typed text. The key code is matched
 * against the named keys, then letters, printable ASCII and function keys; a code outside them all
 * gives no event.
 */
#include "ui/qt/key_event.h"

#include <string_view>

namespace ui::qt {
namespace {

std::optional<std::string_view> named_key(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return "enter";
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return "tab";
    case Qt::Key_Escape: return "escape";
    case Qt::Key_Backspace: return "backspace";
    case Qt::Key_Delete: return "delete";
    case Qt::Key_Space: return "space";
    case Qt::Key_Home: return "home";
    case Qt::Key_End: return "end";
    case Qt::Key_Left: return "left";
    case Qt::Key_Right: return "right";
    case Qt::Key_Up: return "up";
    case Qt::Key_Down: return "down";
    case Qt::Key_PageUp: return "pageup";
    case Qt::Key_PageDown: return "pagedown";
    case Qt::Key_Insert: return "insert";
    case Qt::Key_Menu: return "menu";
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<KeyDownEvent> key_down_from_qt(int key, Qt::KeyboardModifiers modifiers, const QString& text,
                                             bool is_auto_repeat) {
  KeyDownEvent event;
  // A reference into the event, so the symbol branch below can still take Shift back.
  Modifiers& m = event.keystroke.modifiers;
  m.command = modifiers.testFlag(Qt::ControlModifier);
  m.control = modifiers.testFlag(Qt::MetaModifier);
  m.alt = modifiers.testFlag(Qt::AltModifier);
  // Qt reports Shift+Tab as a key of its own, which named_key turns into plain "tab"; Shift is set
  // here so that the two stay distinct.
  m.shift = modifiers.testFlag(Qt::ShiftModifier) || key == Qt::Key_Backtab;
  event.is_held = is_auto_repeat;
  if (auto name = named_key(key)) {
    event.keystroke.key = std::string(*name);
  } else if (key >= Qt::Key_A && key <= Qt::Key_Z) {
    // Letters are lower case and keep Shift: Shift+A gives key "a" with shift set, while the text
    // is "A".
    event.keystroke.key = std::string(1, static_cast<char>('a' + (key - Qt::Key_A)));
  } else if (key > Qt::Key_Space && key < 0x7f) {
    // A symbol or digit is the character it types; Shift only chose it.
    event.keystroke.key = std::string(1, static_cast<char>(key));
    // Shift+/ arrives as the key "?", and a binding for "?" would not match with Shift still set.
    m.shift = false;
  } else if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
    // Key codes of function keys are consecutive, so F5 is 4 past F1 and gives "f5".
    event.keystroke.key = "f" + std::to_string(key - Qt::Key_F1 + 1);
  } else {
    return std::nullopt;
  }
  // Text a key types without the command keys; control characters type nothing.
  if (!m.command && !m.control && !text.isEmpty() && text.at(0).isPrint()) event.text = text.toStdString();
  return event;
}

std::optional<KeyDownEvent> key_down_from_qt(const QKeyEvent& event) {
  return key_down_from_qt(event.key(), event.modifiers(), event.text(), event.isAutoRepeat());
}

}  // namespace ui::qt
