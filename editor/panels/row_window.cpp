/*
 * Works out from the scroll offset and the window height which rows of a long list to build, and
 * makes the spacers for the others. Row heights come from keyed state: the measuring canvas writes
 * the drawn height and measured_row_height reads it back, so both must be given the same id.
 */
#include "editor/panels/row_window.h"

#include <algorithm>
#include <cmath>

#include "ui/kit/scroll.h"
#include "ui/measuring_canvas.h"

namespace sound_app::editor::panels {

RowWindow rows_near_view(std::size_t count, float row_height, float list_top, const ui::ElementId& scroll_id,
                         ui::ViewContext& cx) {
  // Without a usable row height every row counts as near, and no space is left out.
  if (count == 0 || row_height <= 0) return {0, count, 0, 0};
  const float offset = ui::kit::scroll_offset(scroll_id, cx);
  const float screen = cx.window().viewport_size().height;
  const float from = std::max(0.0f, offset - list_top - screen);
  const float to = offset - list_top + 2 * screen;
  // With 100 rows of 20 px, a list top of 40, an offset of 840 and a window height of 400, the
  // range is 400 to 1600 px: rows 20 to 79, with 400 px above and below.
  const auto first = std::min(count, static_cast<std::size_t>(std::floor(from / row_height)));
  const auto last = std::clamp(static_cast<std::size_t>(std::max(0.0f, std::ceil(to / row_height))), first, count);
  return {first, last, static_cast<float>(first) * row_height, static_cast<float>(count - last) * row_height};
}

std::optional<ui::AnyElement> rows_left_out(float height) {
  if (height <= 0) return std::nullopt;
  return ui::div().h(height).flex_shrink_0().into_any_element();
}

namespace {

struct RowHeight {
  std::optional<float> height;
};

}  // namespace

float measured_row_height(const ui::ElementId& id, float fallback, ui::ViewContext& cx) {
  return cx.use_keyed_state<RowHeight>(id, [] { return RowHeight{}; }).read(cx.app()).height.value_or(fallback);
}

ui::AnyElement measure_row_height(const ui::ElementId& id, ui::ViewContext& cx) {
  const ui::Entity<RowHeight> kept = cx.use_keyed_state<RowHeight>(id, [] { return RowHeight{}; });
  return ui::measuring_canvas([kept](ui::Bounds bounds, ui::ViewContext& c) {
           kept.update(c.app(), [&](RowHeight& row, ui::Context<RowHeight>&) { ui::keep_measure(row.height, bounds.size.height, c); });
         })
      .into_any_element();
}

}  // namespace sound_app::editor::panels
