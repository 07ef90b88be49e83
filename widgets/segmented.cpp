/*
 * Builds the switch as one radio group whose children are radio buttons, identified by their
 * index. The least widths are summed from the constants below without measuring any text, and both
 * the segments and the track use them. A left press and the track's key listener ask for another
 * index through `on_change`; neither alters `selected`, so the look follows when the caller draws
 * again with a new index.
 */
#include "widgets/segmented.h"

#include <algorithm>

#include "ui/input/dispatch.h"
#include "ui/kit/tooltip.h"
#include "widgets/appearance.h"
#include "widgets/fit_label.h"
#include "widgets/focus_ring.h"
#include "widgets/text_role.h"

namespace ui::components::segmented {
namespace {

constexpr float kIconSize = 16;
constexpr float kIconGap = 6;
// A flat allowance for a label, whatever its length.
constexpr float kTextReserve = 24;
constexpr float kGap = 2;

float padding(bool compact) { return compact ? 9 : 12; }

std::vector<BoxShadow> raised_shadows() {
  return {{black().with_alpha(0.06f), {0, 1}, 2, 0}, {black().with_alpha(0.05f), {0, 0}, 0, 1}};
}

// Visible text wins over the tip's title, so an icon-only segment needs a tip to be announced by
// name; with neither, the name is empty.
std::string announced_name(const Segment& segment) {
  if (segment.text) return *segment.text;
  if (segment.tip) return segment.tip->title;
  return {};
}

}  // namespace

// With icon and text this gives 24 + 16 + 6 + 24 = 70, or 64 when compact; an icon alone takes 40,
// as the gap counts only between the two.
float segment_min_width(const Segment& segment, bool compact) {
  float width = 2 * padding(compact);
  if (segment.icon) width += kIconSize;
  if (segment.icon && segment.text) width += kIconGap;
  if (segment.text) width += kTextReserve;
  return width;
}

// A wrapping control can put one segment on a line, so the widest decides; otherwise all stand
// side by side. Three icon-only segments need 3 * 40 + 2 * 2 = 124, or 40 when wrapping.
float content_min_width(const std::vector<Segment>& segments, bool compact, bool wrap) {
  float widest = 0;
  float sum = 0;
  for (const Segment& segment : segments) {
    const float width = segment_min_width(segment, compact);
    widest = std::max(widest, width);
    sum += width;
  }
  if (wrap) return widest;
  // The empty case comes first because `size() - 1` is unsigned and would wrap to a huge count of
  // gaps.
  return segments.empty() ? 0 : sum + kGap * static_cast<float>(segments.size() - 1);
}

Div SegmentedControl::render(ViewContext& cx) const {
  const FocusHandle focus = cx.use_focus_handle(id);
  const UiPalette& palette = theme_colors(cx);

  // The 4 added to the least width is the padding of 2 on either side, which `content_min_width`
  // leaves out.
  Div control = div()
                    .id(id)
                    .role(AccessibleRole::RadioGroup)
                    .track_focus(focus)
                    .flex_row()
                    .min_w(content_min_width(segments, compact, wrap) + 4)
                    .p(2)
                    .gap(kGap)
                    .rounded(8)
                    .bg(palette.subtle_fill)
                    .when(full_width, [](Div d) { return std::move(d).w_full(); })
                    .when(wrap, [](Div d) { return std::move(d).flex_wrap(); });
  if (cx.is_focused(focus) && focus_visible(cx.window())) control = std::move(control).shadow(focus_ring(palette));
  control = std::move(control).on_key_down(select_on_key(selected, segments.size(), on_change, HeldModifiers::Refused));

  for (std::size_t i = 0; i < segments.size(); ++i) {
    const Segment& segment = segments[i];
    const bool is_selected = i == selected;
    const ElementId segment_id(static_cast<std::int64_t>(i));
    Div item = apply_text_role(div()
                                   .id(segment_id)
                                   .role(AccessibleRole::RadioButton)
                                   .accessible_name(announced_name(segment))
                                   .accessible_checked(is_selected)
                                   .accessible_selected(is_selected)
                                   .h(compact ? 24 : 28)
                                   .px(padding(compact))
                                   .min_w(segment_min_width(segment, compact))
                                   .flex_row()
                                   .items_center()
                                   .justify_center()
                                   .gap(kIconGap)
                                   .rounded(6),
                               compact ? TextRole::CAPTION : TextRole::LABEL)
                   .font_weight(500)
                   .whitespace_nowrap()
                   .cursor(CursorStyle::PointingHand)
                   .text_color(is_selected ? palette.text : palette.secondary_text)
                   .hover([c = palette.text](StyleRefinement s) { return std::move(s).text_color(c); });
    // Wrapping is tested first, so with `wrap` set `content_sized` has no effect and the segments
    // grow from their content's width instead of sharing the row equally.
    if (wrap) {
      item = std::move(item).flex_grow().flex_shrink_0();
    } else if (full_width && !content_sized) {
      item = std::move(item).flex_1();
    }
    if (is_selected) {
      item = std::move(item).bg(palette.selected_segment);
      if (!palette.is_dark) item = std::move(item).shadow(raised_shadows());
    }
    if (segment.icon) item = std::move(item).child(div().flex_shrink_0().child(svg(segment.icon->path()).size(kIconSize)));
    if (segment.text) {
      // Text beside a tip is cut with an ellipsis; without one, `FitLabel` takes over the label.
      // The `min_w(0)` boxes let the text shrink below its natural width, which a flex item
      // otherwise refuses.
      AnyElement label = segment.tip ? AnyElement(div().min_w(0).overflow_hidden().whitespace_nowrap().text_ellipsis().child(*segment.text))
                                     : AnyElement(fit::FitLabel(part_id(id, ElementId("segment-label", static_cast<std::int64_t>(i))), *segment.text));
      item = std::move(item).child(div().min_w(0).flex_row().items_center().child(std::move(label)));
    }
    if (segment.tip) item = kit::with_tooltip(part_id(id, segment_id), std::move(item), tooltip::Tip::tooltip(*segment.tip), cx);
    // Acts on the press, not the release. Pressing the selected segment still takes the focus, so
    // the arrow keys work afterwards, but reports nothing.
    item = std::move(item).on_mouse_down(
        [i, focus, is_selected, on_change = on_change](const MouseDownEvent& event, EventContext& ev) {
          if (event.button != MouseButton::Left) return;
          ev.prevent_default();
          ev.focus(focus);
          if (!is_selected && on_change) on_change(i, ev);
        });
    control = std::move(control).child(std::move(item));
  }
  return control;
}

}  // namespace ui::components::segmented
