#pragma once

// Long lists of a side panel build only the rows within a screen of what their scroll area
// shows; the rows left out above and below are stood in for by empty space of their height, so
// the scroll extent and every row's id stay as they are.

#include <cstddef>
#include <optional>

#include "ui/element.h"
#include "ui/view_context.h"

namespace sound_app::editor::panels {

struct RowWindow {
  std::size_t first = 0;
  std::size_t last = 0;  // past the last row built
  float above = 0;       // the height of the rows before `first`
  float below = 0;       // the height of the rows from `last` on
};

// The rows of `count` rows `row_height` px high, starting `list_top` px into the content of the
// scroll area `scroll_id` (a `ui::kit::vertical_scroll`), that lie within one window height of
// the area's view.
RowWindow rows_near_view(std::size_t count, float row_height, float list_top, const ui::ElementId& scroll_id,
                         ui::ViewContext& cx);

// The empty space that stands for rows left out; none for no height.
std::optional<ui::AnyElement> rows_left_out(float height);

// The height of a list's rows as last drawn, kept under `id`; `fallback` until one was drawn.
// `measure` goes over the first row and keeps it up to date.
float measured_row_height(const ui::ElementId& id, float fallback, ui::ViewContext& cx);
ui::AnyElement measure_row_height(const ui::ElementId& id, ui::ViewContext& cx);

}  // namespace sound_app::editor::panels
