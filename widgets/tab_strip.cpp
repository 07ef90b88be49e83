/*
 * Turns a list of tabs into one row of elements at each render and keeps no selection of its own.
 * A click on a tab reports its index through `on_change`, and the button nested in it reports the
 * same index through `on_close`; the owner of the strip must update `selected` or `tabs` and
 * render again for anything to change. The selection keys are handled on the row. A group name
 * shared by a tab and its close button lets hover anywhere on the tab reveal the button.
 */
#include "widgets/tab_strip.h"

#include "texts/lookup.h"
#include "ui/input/dispatch.h"
#include "ui/kit/tooltip.h"
#include "widgets/appearance.h"
#include "widgets/fit_label.h"
#include "widgets/focus_ring.h"
#include "widgets/text_role.h"
#include "widgets/tooltip.h"

namespace ui::components::tabs {
namespace {

// Undoes `invisible()` while the group is hovered; without it the hidden close icon would stay
// hidden under the pointer.
StyleRefinement shown(StyleRefinement s) {
  s.style().visible = true;
  return s;
}

Div close_button(const ElementId& tab, const TabStripItem& item, std::size_t index, bool selected, const std::string& group,
                 const IndexFn& on_close, const UiPalette& palette, ViewContext& cx) {
  const l10n::WidgetTexts& texts = l10n::texts<l10n::WidgetTexts>();
  const std::string close_tab(texts.close_tab);
  Div button = div()
                   .id("close")
                   .role(AccessibleRole::Button)
                   .accessible_name(close_tab + ": " + item.label)
                   .size(22)
                   .flex_shrink_0()
                   .flex()
                   .items_center()
                   .justify_center()
                   .rounded(4)
                   .text_color(palette.secondary_text)
                   .cursor(CursorStyle::PointingHand)
                   .relative_position()
                   .hover([text = palette.text, bg = palette.pressed_background](StyleRefinement s) {
                     return std::move(s).text_color(text).bg(bg);
                   });
  // The dot lies in the button's flow and the icon is laid absolutely over it, so swapping one for
  // the other on hover does not move the label.
  if (item.unsaved) {
    button = std::move(button).child(div().id(part_id(tab, "dot")).size(8).rounded(9999).bg(palette.secondary_text).group_hover(
        group, [](StyleRefinement s) { return std::move(s).invisible(); }));
  }
  Div icon = div().id(part_id(tab, "close-icon")).absolute().inset(0).flex().items_center().justify_center().child(svg("icons/x.svg").size(14));
  // A selected, saved tab shows its icon at rest. A selected, unsaved one shows the dot until
  // hovered, and an unselected, saved one shows nothing until hovered.
  if (!selected || item.unsaved) icon = std::move(icon).invisible().group_hover(group, shown);
  button = std::move(button).child(std::move(icon));

  tooltip::Tip tip{close_tab, std::nullopt, "secondary-w", std::nullopt};
  if (item.unsaved) tip.detail = std::string(texts.not_saved);
  button = kit::with_tooltip(part_id(tab, "close"), std::move(button), tooltip::Tip::tooltip(std::move(tip)), cx);
  return std::move(button).on_click([index, on_close](const ClickEvent&, EventContext& ev) {
    // The button sits inside the tab, so without this the same click would go on to the tab's
    // handler and also select the tab being closed.
    ev.stop_propagation();
    if (on_close) on_close(index, ev);
  });
}

}  // namespace

Div TabStrip::render(ViewContext& cx) const {
  const FocusHandle focus = cx.use_focus_handle(id);
  const UiPalette& palette = theme_colors(cx);
  const std::string strip_name = id.text();

  Div strip = div()
                  .id(id)
                  .role(AccessibleRole::TabList)
                  .track_focus(focus)
                  .h(36)
                  .w_full()
                  .min_w(0)
                  .overflow_hidden()
                  .flex_row()
                  .items_end()
                  .gap(2)
                  .px(8)
                  .bg(palette.window_background)
                  .border_b(1)
                  .border_color(palette.border);
  if (cx.is_focused(focus) && focus_visible(cx.window())) strip = std::move(strip).shadow(focus_ring(palette));
  strip = std::move(strip).on_key_down(select_on_key(selected, tabs.size(), on_change, HeldModifiers::Ignored));

  for (std::size_t i = 0; i < tabs.size(); ++i) {
    const TabStripItem& item = tabs[i];
    // With `selected` past the end no index matches, so each tab takes the unselected look.
    const bool is_selected = i == selected;
    // The group follows the position and the element id follows the document: in a strip "docs",
    // key "a1" at index 2 gives group "docs-tab-2" and id "docs-a1". Keys must differ within a
    // strip, or two tabs would share an id.
    const std::string group = strip_name + "-tab-" + std::to_string(i);
    const ElementId tab_id(strip_name + "-" + item.key);
    Div tab = div()
                  .id(tab_id)
                  .group(group)
                  .role(AccessibleRole::Tab)
                  .accessible_name(item.label)
                  .accessible_selected(is_selected)
                  .h(30)
                  .max_w(220)
                  .min_w(64)
                  .flex_shrink(1)
                  .pl(12)
                  .pr(4)
                  .flex_row()
                  .items_center()
                  .gap(6)
                  .rounded_corners({8, 8, 0, 0})
                  .cursor(CursorStyle::PointingHand);
    if (is_selected) {
      tab = apply_text_role(std::move(tab), TextRole::LABEL).text_color(palette.text).bg(palette.panel_background);
    } else {
      tab = apply_text_role(std::move(tab), TextRole::BODY)
                .text_color(palette.secondary_text)
                .hover([text = palette.text, bg = palette.hover_background](StyleRefinement s) {
                  return std::move(s).text_color(text).bg(bg);
                });
    }
    tab = std::move(tab)
              .on_mouse_down([](const MouseDownEvent& event, EventContext& ev) {
                // Cancels the default action of a left press only; other buttons keep theirs.
                if (event.button == MouseButton::Left) ev.prevent_default();
              })
              .on_click([i, on_change = on_change](const ClickEvent&, EventContext& ev) {
                // The handler holds its own copy of `on_change`, since it can run after this
                // TabStrip is gone. An empty callback makes the click do nothing.
                if (on_change) on_change(i, ev);
              })
              .child(fit::FitLabel(part_id(tab_id, "label"), item.label))
              .child(close_button(tab_id, item, i, is_selected, group, on_close, palette, cx));
    strip = std::move(strip).child(std::move(tab));
  }
  return strip;
}

}  // namespace ui::components::tabs
