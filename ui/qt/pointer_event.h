#pragma once

// Qt mouse, wheel and pinch events as the window's pointer events, and cursors as Qt's.

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QWheelEvent>
#include <optional>

#include "ui/input/pointer_events.h"

namespace ui::qt {

Modifiers modifiers_from_qt(Qt::KeyboardModifiers modifiers);
std::optional<MouseButton> button_from_qt(Qt::MouseButton button);
ScrollWheelEvent wheel_from_qt(const QWheelEvent& event);
// A zoom gesture as a pinch; other gestures are none.
std::optional<PinchEvent> pinch_from_qt(const QNativeGestureEvent& event);
Qt::CursorShape cursor_shape(CursorStyle style);

}  // namespace ui::qt
