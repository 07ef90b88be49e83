/*
 * Turns Qt pointer input into the window's own event structs, and cursor styles back into Qt
 * shapes. The functions keep no state, and the wheel and pinch conversions both go through
 * modifiers_from_qt, so held keys read alike in either event.
 */
#include "ui/qt/pointer_event.h"

namespace ui::qt {

// The crossing follows Qt on macOS, which reports the Command key as ControlModifier and the
// Control key as MetaModifier. On other platforms the Ctrl key therefore sets `command`.
Modifiers modifiers_from_qt(Qt::KeyboardModifiers modifiers) {
  return {.control = modifiers.testFlag(Qt::MetaModifier),
          .alt = modifiers.testFlag(Qt::AltModifier),
          .shift = modifiers.testFlag(Qt::ShiftModifier),
          .command = modifiers.testFlag(Qt::ControlModifier)};
}

std::optional<MouseButton> button_from_qt(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return MouseButton::Left;
    case Qt::RightButton: return MouseButton::Right;
    case Qt::MiddleButton: return MouseButton::Middle;
    // Extra buttons, such as back and forward, have no MouseButton and come out as none.
    default: return std::nullopt;
  }
}

ScrollWheelEvent wheel_from_qt(const QWheelEvent& event) {
  ScrollWheelEvent wheel{.position = {static_cast<float>(event.position().x()), static_cast<float>(event.position().y())},
                         .modifiers = modifiers_from_qt(event.modifiers()),
                         .delta = {}};
  // Touchpads report pixels; wheels report angles, 120 to a line.
  if (!event.pixelDelta().isNull()) {
    wheel.delta = {ScrollDelta::Unit::Pixels,
                   {static_cast<float>(event.pixelDelta().x()), static_cast<float>(event.pixelDelta().y())}};
  } else {
    wheel.delta = ScrollDelta::from_wheel_units(
        {static_cast<float>(event.angleDelta().x()), static_cast<float>(event.angleDelta().y())});
  }
  return wheel;
}

std::optional<PinchEvent> pinch_from_qt(const QNativeGestureEvent& event) {
  if (event.gestureType() != Qt::ZoomNativeGesture) return std::nullopt;
  return PinchEvent{.position = {static_cast<float>(event.position().x()), static_cast<float>(event.position().y())},
                    .modifiers = modifiers_from_qt(event.modifiers()),
                    .delta = static_cast<float>(event.value())};
}

Qt::CursorShape cursor_shape(CursorStyle style) {
  switch (style) {
    case CursorStyle::IBeam: return Qt::IBeamCursor;
    case CursorStyle::PointingHand: return Qt::PointingHandCursor;
    case CursorStyle::ClosedHand: return Qt::ClosedHandCursor;
    case CursorStyle::ResizeLeftRight: return Qt::SizeHorCursor;
    // Arrow leaves the switch for the shared return, which also catches a value outside the enum.
    case CursorStyle::Arrow: break;
  }
  return Qt::ArrowCursor;
}

}  // namespace ui::qt
