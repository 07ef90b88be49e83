#include "ui/kit/scroll.h"

#include <algorithm>

namespace ui::kit {
namespace {

// How far the content can move: its extent less the box inside the borders.
float max_offset(const FrameNode& node) {
  const Style& style = node.style();
  const float inner = node.bounds.size.height - style.border_width.top - style.border_width.bottom;
  return std::max(0.0f, node.content_size.height - inner);
}

}  // namespace

Div vertical_scroll(const ElementId& id, ViewContext& cx) {
  return vertical_scroll(id, cx.use_keyed_state<float>(part_id(id, "scroll-offset"), [] { return 0.0f; }), cx);
}

Div vertical_scroll(const ElementId& id, const Entity<float>& offset, ViewContext& cx) {
  return div()
      .id(id)
      .flex_col()
      .overflow_y(Overflow::Scroll)
      .scroll_offset({0, offset.read(cx.app())})
      .on_scroll_wheel([offset](const ScrollWheelEvent& event, EventContext& context) {
        if (!context.node()) return;
        const float limit = max_offset(*context.node());
        offset.update(context.app(), [&](float& value, Context<float>& cx) {
          const float next = std::clamp(value - event.delta.pixels(kScrollLineHeight).y, 0.0f, limit);
          if (next == value) return;
          value = next;
          cx.notify();
        });
      });
}

}  // namespace ui::kit
