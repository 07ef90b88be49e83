#pragma once

// Files dragged over a window and dropped on it. Only local file URLs become paths (see
// `dropped_file_path`); the rest of a drop is skipped. While a drag is over the window, the
// elements that take drops under the pointer are "drag over", for their highlight.

#include "ui/app.h"
#include "ui/geometry.h"

#include <string>
#include <string_view>
#include <vector>

namespace ui {

class Window;

// The drag moved to `position` (entering or moving); false when it left the window.
void dispatch_file_drag(Window& window, App& app, Point position, bool inside);
// Answers whether an element took the drop.
bool dispatch_file_drop(Window& window, App& app, Point position, const std::vector<std::string>& urls);
bool is_drag_over(const Window& window, std::string_view path);

}  // namespace ui
