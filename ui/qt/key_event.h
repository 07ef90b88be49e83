#pragma once

// Qt key events in binding notation. Qt's Control is the command key (cmd, secondary), Meta is
// ctrl; a printable symbol drops Shift ("+" is Shift+=); Backtab is "shift-tab".

#include <QKeyEvent>
#include <optional>

#include "ui/input/interactivity.h"

namespace ui::qt {

// Nothing for a key alone on a modifier or one with no name.
std::optional<KeyDownEvent> key_down_from_qt(int key, Qt::KeyboardModifiers modifiers, const QString& text,
                                             bool is_auto_repeat);
std::optional<KeyDownEvent> key_down_from_qt(const QKeyEvent& event);

}  // namespace ui::qt
