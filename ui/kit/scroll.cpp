#include "ui/kit/scroll.h"

#include "ui/kit/theme.h"
#include "ui/painter.h"
#include "ui/window.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace ui::kit {
namespace {

// How far the content can move: its extent less the box inside the borders.
float max_offset(const FrameNode& node) {
  const Style& style = node.style();
  const float inner = node.bounds.size.height - style.border_width.top - style.border_width.bottom;
  return std::max(0.0f, node.content_size.height - inner);
}

constexpr float kShortestThumb = 24;

// Where the thumb of a scroll whose content reaches past its box lies; none when all of it shows.
std::optional<Bounds> thumb_bounds(const FrameNode& scroll) {
  const float limit = max_offset(scroll);
  if (limit < 0.5f) return std::nullopt;
  const Style& style = scroll.style();
  const Bounds& box = scroll.bounds;
  const float inner = box.size.height - style.border_width.top - style.border_width.bottom;
  const float track = inner - 2 * kScrollThumbInset;
  if (track <= 0) return std::nullopt;
  const float length = std::clamp(track * inner / scroll.content_size.height, std::min(kShortestThumb, track), track);
  const float moved = std::clamp(style.scroll_offset.y, 0.0f, limit) / limit;
  const float top = box.top() + style.border_width.top + kScrollThumbInset + (track - length) * moved;
  const float left = box.right() - style.border_width.right - kScrollThumbInset - kScrollThumbWidth;
  return Bounds{{left, top}, {kScrollThumbWidth, length}};
}

ElementId offset_key(const ElementId& id) { return part_id(id, "scroll-offset"); }

// The offsets that `vertical_scroll(id, cx)` keeps, each under its window and the key of its
// keyed state, so that `scroll_offset` finds them from inside a scope of its own.
struct KeptOffsets {
  std::map<std::pair<WindowId, std::string>, WeakEntity<float>> offsets;
};

std::pair<WindowId, std::string> kept_key(ViewContext& cx, std::string_view scope, const ElementId& id) {
  std::string key(scope);
  key += '/';
  offset_key(id).append_text(key);
  return {cx.window().handle().id, std::move(key)};
}

void keep_offset(const ElementId& id, const Entity<float>& offset, ViewContext& cx) {
  App& app = cx.app();
  if (!app.has_global<KeptOffsets>()) app.set_global(KeptOffsets{});
  auto& kept = app.global<KeptOffsets>().offsets;
  const auto [at, added] = kept.insert_or_assign(kept_key(cx, cx.window().build_state().key_prefix, id), offset.downgrade());
  // The offsets of scrolls no longer drawn are released with their keyed state.
  if (added) std::erase_if(kept, [](const auto& entry) { return !entry.second.upgrade(); });
}

}  // namespace

Div vertical_scroll(const ElementId& id, ViewContext& cx) {
  const Entity<float> offset = cx.use_keyed_state<float>(offset_key(id), [] { return 0.0f; });
  keep_offset(id, offset, cx);
  return vertical_scroll(id, offset, cx);
}

AnyElement scroll_thumb(ViewContext& cx) {
  const Hsla colour = theme_color(cx.app(), ThemeColor::MutedForeground).opacity(0.6f);
  // Worked out once the frame is laid out, from the scroll's extent, then painted.
  auto thumb = std::make_shared<std::optional<Bounds>>();
  return canvas(
             [thumb](Bounds, ViewContext& at) {
               const FrameNode* self = at.window().prepainting();
               *thumb = self && self->parent >= 0 ? thumb_bounds(at.window().frame()->nodes()[self->parent])
                                                  : std::nullopt;
             },
             [thumb, colour](Bounds, Painter& painter, ViewContext&) {
               if (*thumb) painter.fill_rect(**thumb, Corners<float>::all(kScrollThumbWidth / 2), colour);
             })
      .absolute()
      .top(0)
      .left(0)
      .size(0)
      .into_any_element();
}

// The nearest scope around the caller, its own first, that keeps a scroll of that id.
float scroll_offset(const ElementId& id, ViewContext& cx) {
  App& app = cx.app();
  if (!app.has_global<KeptOffsets>()) return 0;
  const auto& kept = app.global<KeptOffsets>().offsets;
  std::string_view scope = cx.window().build_state().key_prefix;
  for (;;) {
    if (const auto at = kept.find(kept_key(cx, scope, id)); at != kept.end()) {
      if (const auto offset = at->second.upgrade()) return offset->read(app);
    }
    if (scope.empty()) return 0;
    const std::size_t outer = scope.rfind('/');
    scope = scope.substr(0, outer == std::string_view::npos ? 0 : outer);
  }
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
