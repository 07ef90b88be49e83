#pragma once

// Pointer dispatch over a window's latest frame. The boxes under the pointer are found topmost
// first; an occluding box hides everything below it from hover and clicks, but the wheel reaches
// every box under the pointer. A press grabs the pointer: until the release, moves and the
// release also reach the boxes pressed, even outside the window. A press focuses the nearest
// focusable element unless a listener prevents it.

#include "ui/app.h"
#include "ui/input/pointer_events.h"

#include <optional>
#include <string_view>
#include <vector>

namespace ui {

class Window;

// Presses of one button within this time and distance of the last count on.
inline constexpr Duration kMultiClickInterval = std::chrono::milliseconds(500);
inline constexpr float kMultiClickDistance = 4;

// The frame nodes under `position`, topmost (last painted) first, clipped by their scrolling or
// hidden-overflow ancestors; invisible ones left out.
std::vector<int> hit_test(const Window& window, Point position);

void dispatch_mouse_down(Window& window, App& app, MouseDownEvent event);
void dispatch_mouse_up(Window& window, App& app, MouseUpEvent event);
void dispatch_mouse_move(Window& window, App& app, const MouseMoveEvent& event);
void dispatch_scroll_wheel(Window& window, App& app, const ScrollWheelEvent& event);
// Like the wheel, a pinch reaches every box under the pointer.
void dispatch_pinch(Window& window, App& app, const PinchEvent& event);
// The pointer left the window: nothing is hovered any more (a grab goes on).
void dispatch_mouse_exit(Window& window, App& app);

// Whether the element with this id path is under the pointer and not occluded.
bool is_hovered(const Window& window, std::string_view path);
// The cursor of the topmost hovered element that sets one.
CursorStyle current_cursor(const Window& window);

}  // namespace ui
