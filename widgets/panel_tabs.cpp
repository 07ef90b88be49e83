/*
 * Draws a strip of text tabs and moves those without room into a menu behind a "more" trigger.
 * `render` measures the labels as text, reads the room that a canvas stored on an earlier frame,
 * and hands both to `fit_panel_tabs`, whose flags decide whether a tab is drawn or becomes a menu
 * entry. The strip does not change the selection itself: clicks and menu entries report the tab's
 * index through `on_change`, and `selected` is read afresh on each render.
 */
#include "widgets/panel_tabs.h"

#include <numeric>

#include "texts/lookup.h"
#include "ui/input/dispatch.h"
#include "ui/kit/popover.h"
#include "ui/kit/tooltip.h"
#include "ui/measuring_canvas.h"
#include "widgets/appearance.h"
#include "widgets/fit_label.h"
#include "widgets/focus_ring.h"
#include "widgets/menu.h"
#include "widgets/text_role.h"
#include "widgets/tooltip.h"

namespace ui::components::tabs {
namespace {

constexpr float kGap = 4;
// 14 for the icon and two gaps of 4; it has to follow the sizes used for the trigger in `render`.
constexpr float kMoreExtra = 22;  // the chevron, its gap and the gap before the trigger
// The row's padding of 12 on both sides, taken off the measured width.
constexpr float kRowPadding = 24;

// `visible` must be at least as long as `widths`. Gaps count only between visible tabs, so 60 and
// 50 with a hidden tab between them make 114.
float row_width(std::span<const float> widths, const std::vector<bool>& visible) {
  float sum = 0;
  std::size_t count = 0;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    if (!visible[i]) continue;
    sum += widths[i];
    ++count;
  }
  return sum + kGap * static_cast<float>(count > 0 ? count - 1 : 0);
}

using Room = std::optional<float>;

}  // namespace

// With widths 60, 70, 80 and 50, a `more_width` of 30, a room of 200 and tab 3 selected, all tabs
// need 272, so 52 is set aside for the trigger. Tabs 0 and 1 fit with 186, and tab 2 would need
// 270. Showing tab 3 as well needs 240, so tab 1 gives way, and tabs 0 and 3 remain with 166.
std::vector<bool> fit_panel_tabs(std::span<const float> widths, float more_width, std::optional<float> room,
                                 std::size_t selected) {
  const std::size_t n = widths.size();
  std::vector<bool> visible(n, true);
  // Before the first measurement every tab is shown.
  if (!room) return visible;
  const float limit = *room + 0.5f;
  // The trigger's width does not count here, since it is not drawn when all tabs fit.
  if (limit >= row_width(widths, visible)) return visible;

  const float more = more_width + kMoreExtra;
  visible.assign(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    visible[i] = true;
    if (row_width(widths, visible) + more > limit) {
      visible[i] = false;
      // Stops at the first tab that does not fit, even if a later, narrower one would, so the
      // visible tabs are an unbroken run from the start.
      break;
    }
  }
  // The selected tab must not vanish into the menu; others make way for it from the end. An index
  // past the last tab means that none is forced into view.
  if (selected < n && !visible[selected]) {
    visible[selected] = true;
    while (row_width(widths, visible) + more > limit) {
      std::size_t last = n;
      for (std::size_t i = n; i-- > 0;) {
        if (visible[i] && i != selected) {
          last = i;
          break;
        }
      }
      // Only the selected tab is left; it stays although it is too wide, and the layout shrinks
      // it.
      if (last == n) break;
      visible[last] = false;
    }
  }
  return visible;
}

Div PanelTabs::render(ViewContext& cx) const {
  App& app = cx.app();
  const UiPalette& palette = theme_colors(app);
  const FocusHandle focus = cx.use_focus_handle(id);
  const Entity<Room> room = cx.use_keyed_state<Room>(part_id(id, "room"), [] { return Room{}; });
  const std::string more_label(l10n::texts<l10n::WidgetTexts>().more);

  std::vector<float> widths;
  widths.reserve(tabs.size());
  // Taken from the text rather than from drawn tabs, so hidden and shrunk tabs still count with
  // their full widths.
  for (const std::string& label : tabs) widths.push_back(measure_text_width(label, cx, 13, 500, 10));
  const float more_width = measure_text_width(more_label, cx, 13, 500, 10);
  const std::vector<bool> visible = fit_panel_tabs(widths, more_width, room.read(app), selected);

  Div row = div()
                .id(id)
                .role(AccessibleRole::TabList)
                .track_focus(focus)
                .w_full()
                .min_w(0)
                .overflow_hidden()
                .relative_position()
                .flex_row()
                .gap(kGap)
                .px(12)
                .pt(8)
                .bg(palette.panel_background)
                .border_b(1)
                .border_color(palette.border)
                .on_key_down(select_on_key(selected, tabs.size(), on_change, HeldModifiers::Ignored));
  if (cx.is_focused(focus) && focus_visible(cx.window())) row = std::move(row).shadow(focus_ring(palette));
  row = std::move(row).child(measuring_canvas([room](Bounds bounds, ViewContext& c) {
    // A reported width of 400 leaves a room of 376 for the tabs and the trigger.
    room.update(c.app(), [&](Room& r, Context<Room>&) { keep_measure(r, bounds.size.width - kRowPadding, c); });
  }));

  std::vector<menu::MenuItem> hidden;
  const std::string more_id = id.text() + "-more";
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    const std::string& label = tabs[i];
    if (!visible[i]) {
      // The entry carries the index in the full list of tabs, so choosing it reports the same
      // number as a click on the drawn tab. The index in its id also keeps tabs with equal labels
      // apart.
      hidden.emplace_back(menu::MenuEntry(more_id + ": " + std::to_string(i), label, menu::menu_handler([i, on_change = on_change](ViewContext& c) {
                                            if (on_change) on_change(i, c);
                                          })));
      continue;
    }
    const bool is_selected = i == selected;
    // `descriptions` may be shorter than `tabs`; the tabs beyond its end have none.
    const std::optional<std::string> description = i < descriptions.size() ? descriptions[i] : std::nullopt;
    const ElementId tab_id(static_cast<std::int64_t>(i));
    Div content = div().min_w(0).flex().items_center();
    // A described tab gets a tooltip that repeats its label, so here the text is simply cut;
    // otherwise `FitLabel` takes care of a label that is too long.
    if (description) {
      content = std::move(content).child(div().min_w(0).overflow_hidden().whitespace_nowrap().text_ellipsis().child(label));
    } else {
      content = std::move(content).child(fit::FitLabel(part_id(tab_id, "label"), label));
    }
    // The tab starts from its measured width and may shrink down to 40. The bottom border is
    // present in both states, transparent when not selected, so that a change of selection moves
    // nothing.
    Div tab = apply_text_role(div()
                                  .id(tab_id)
                                  .role(AccessibleRole::Tab)
                                  .accessible_name(label)
                                  .accessible_selected(is_selected)
                                  .h(36)
                                  .min_w(40)
                                  .flex_basis(pixels(widths[i]))
                                  .flex_shrink(1)
                                  .px(4)
                                  .flex()
                                  .items_center()
                                  .justify_center()
                                  .cursor(CursorStyle::PointingHand)
                                  .border_b(2)
                                  .border_color(is_selected ? palette.text : palette.text.with_alpha(0))
                                  .text_color(is_selected ? palette.text : palette.secondary_text)
                                  .hover([c = palette.text](StyleRefinement s) { return std::move(s).text_color(c); }),
                              TextRole::LABEL)
                  .on_mouse_down([i, on_change = on_change](const MouseDownEvent& event, EventContext& ev) {
                    // Tabs switch when the left button goes down, not on release; other buttons
                    // are left alone.
                    if (event.button != MouseButton::Left) return;
                    ev.prevent_default();
                    if (on_change) on_change(i, ev);
                  })
                  .child(std::move(content));
    // A tab's own id is just its index, which another strip would repeat, so the tooltip's key
    // includes the id of this strip.
    if (description) tab = kit::with_tooltip(part_id(id, tab_id), std::move(tab), tooltip::Tip::tooltip({label, *description, {}, {}}), cx);
    row = std::move(row).child(std::move(tab));
  }
  if (hidden.empty()) return row;

  const bool open = cx.use_flag_state(part_id(more_id, "open")).read(app);
  // Shares the tabs' height, padding and transparent border to line up with them. It does not
  // shrink, because `fit_panel_tabs` has set its full width aside.
  Div trigger = apply_text_role(div()
                                    .id("more")
                                    .role(AccessibleRole::Tab)
                                    .accessible_name(more_label)
                                    .h(36)
                                    .flex_shrink_0()
                                    .px(4)
                                    .flex_row()
                                    .items_center()
                                    .gap(4)
                                    .border_b(2)
                                    .border_color(palette.text.with_alpha(0))
                                    .text_color(palette.secondary_text)
                                    .hover([c = palette.text](StyleRefinement s) { return std::move(s).text_color(c); })
                                    .cursor(CursorStyle::PointingHand),
                                TextRole::LABEL)
                    .child(div().min_w(0).child(more_label))
                    .child(svg("icons/chevron-down.svg").size(14));
  return std::move(row).child(
      kit::popover(
          more_id, menu::Trigger(std::move(trigger)).open(open),
          [hidden = std::move(hidden)](const kit::PopoverHandle& handle, ViewContext&) {
            menu::Menu list;
            for (const menu::MenuItem& item : hidden) {
              // `hidden` receives entries and no separators, so `std::get` cannot throw. The copy
              // lets the content be built again from unwrapped handlers.
              menu::MenuEntry entry = std::get<menu::MenuEntry>(item);
              entry.handler = menu::closing_first(handle, entry.handler);
              list.items.emplace_back(std::move(entry));
            }
            return AnyElement(std::move(list));
          },
          cx, nullptr, menu::floating_panel)
          .flex_shrink_0());
}

}  // namespace ui::components::tabs
