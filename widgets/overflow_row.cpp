/*
 * Lays out a row of items from sizes stored on an earlier frame and stores new ones for the next.
 * `render` reads the keyed `Measure`, lets `fold_items` mark what to fold, and then builds
 * elements whose measuring canvases write the widths and the room back into the same state. The
 * marks sort each item into the visible group or the popover behind the button. A change of size
 * therefore shows in the folding one frame later.
 */
#include "widgets/overflow_row.h"

#include <algorithm>

#include "texts/lookup.h"
#include "ui/kit/popover.h"
#include "ui/measuring_canvas.h"
#include "widgets/appearance.h"
#include "widgets/consuming_component.h"
#include "widgets/icon_button.h"

namespace ui::components::overflow {
namespace {

constexpr float kMoreButton = 28;
constexpr float kPanelMargin = 32;
constexpr float kPanelMaxWidth = 560;
constexpr float kPanelGap = 8;  // also the panel's padding

}  // namespace

// Widths 50, 60 and 40 with a gap of 8 and the last one folded give 50 + 60 + 8, then 8 + 28 for
// the button: 154.
float row_width(const Measure& measure, const std::vector<bool>& folded, float gap) {
  float sum = 0;
  std::size_t shown = 0;
  bool any_folded = false;
  for (std::size_t i = 0; i < folded.size(); ++i) {
    if (folded[i]) {
      any_folded = true;
      continue;
    }
    sum += i < measure.widths.size() ? measure.widths[i].value_or(0) : 0;
    ++shown;
  }
  sum += gap * static_cast<float>(shown > 0 ? shown - 1 : 0);
  if (any_folded) sum += gap + kMoreButton;
  return sum;
}

Folding fold_items(const Measure& measure, const std::vector<bool>& foldable, float gap, bool from_end) {
  Folding result{std::vector<bool>(foldable.size(), false), false};
  if (!measure.available) return result;
  // The half pixel keeps fractional layout sizes from folding an item that in effect fits.
  const float limit = *measure.available + 0.5f;
  const std::size_t n = foldable.size();
  // The width is taken anew before each fold, because the first fold also brings in the button.
  // With widths 50, 60 and 40, a gap of 8 and 150 available, the full row is 166; folding the 40
  // from the end saves only 12 and leaves 154, so the 60 folds too and 86 fits. An item that may
  // not fold uses up its step and stays.
  for (std::size_t step = 0; step < n; ++step) {
    if (row_width(measure, result.folded, gap) <= limit) break;
    const std::size_t i = from_end ? n - 1 - step : step;
    if (foldable[i]) result.folded[i] = true;
  }
  // Still too wide with every foldable item folded; `render` then lets the visible items shrink.
  result.overflowing = row_width(measure, result.folded, gap) > limit;
  return result;
}

Div OverflowRow::render(ViewContext& cx) && {
  App& app = cx.app();
  const Entity<Measure> measure = cx.use_keyed_state<Measure>(id, [] { return Measure{}; });
  const std::size_t n = items.size();
  // Gives every item a slot before the folding reads them; a new slot is empty and counts as 0
  // until its canvas has reported. Widths belong to positions, not to item identities.
  measure.update(app, [n](Measure& m, Context<Measure>&) { m.widths.resize(n); });

  const bool panel_mode = static_cast<bool>(more_content);
  std::vector<bool> foldable(n);
  // In menu mode only an item with an entry may fold, which the dereference of `entry` further
  // down relies on.
  for (std::size_t i = 0; i < n; ++i) foldable[i] = panel_mode || items[i].entry.has_value();
  const Folding folding = fold_items(measure.read(app), foldable, gap, panel_mode || align_start);
  const bool any_folded = std::ranges::find(folding.folded, true) != folding.folded.end();

  const std::string key = id.text();
  Div group = div().id(ElementId(key + "-group")).flex_row().items_center().gap(gap);
  if (occlude) group = std::move(group).occlude();
  std::vector<AnyElement> folded_wrappers;
  std::vector<menu::MenuEntry> folded_entries;
  for (std::size_t i = 0; i < n; ++i) {
    Div wrapper = div().id(part_id(id, ElementId("item", static_cast<std::int64_t>(i)))).relative_position().child(std::move(items[i].element));
    // An overflowing row lets its items shrink: a shrunk item keeps its full width, or the row
    // would fit on the next frame, stop shrinking and overflow again, frame after frame.
    wrapper = std::move(wrapper).child(measuring_canvas([measure, i, shrunk = folding.overflowing](Bounds bounds, ViewContext& c) {
      measure.update(c.app(), [&](Measure& m, Context<Measure>&) {
        // The index comes from the frame that built this canvas, and the list may have been
        // shortened since.
        if (i >= m.widths.size()) return;
        if (shrunk && m.widths[i] && bounds.size.width < *m.widths[i]) return;
        keep_measure(m.widths[i], bounds.size.width, c);
      });
    }));
    if (folding.folded[i]) {
      if (!panel_mode) folded_entries.push_back(*items[i].entry);
      // Out of the flow and unseen, the item takes no room but is still laid out, so its width
      // stays known and it can come back when the row grows.
      folded_wrappers.push_back(std::move(wrapper).absolute().top(0).left(0).invisible());
    } else {
      // While the row fits, its items must not shrink, or the canvases would record less than
      // their full widths.
      if (!folding.overflowing) wrapper = std::move(wrapper).flex_shrink_0();
      group = std::move(group).child(std::move(wrapper));
    }
  }

  if (any_folded) {
    const std::string more_id = key + "-more";
    const bool open = cx.use_flag_state(part_id(more_id, "open")).read(app);
    AnyElement more_button = widgets::IconButton(ElementId(more_id + "-button"), "ellipsis")
                                 .with_tip({std::string(l10n::texts<l10n::WidgetTexts>().more), {}, {}, {}});
    kit::PopoverContent content;
    if (panel_mode) {
      // The panel hangs from the 28 px button: it takes the width of its items, up to its limit.
      float items_width = 0;
      std::size_t folded_count = 0;
      const Measure& kept = measure.read(app);
      for (std::size_t i = 0; i < n; ++i) {
        if (!folding.folded[i]) continue;
        items_width += kept.widths[i].value_or(0);
        ++folded_count;
      }
      // At least one item is folded here, so the subtraction cannot wrap below zero. Folded widths
      // 60 and 40 give 100 + 8 + 16 = 124.
      items_width += kPanelGap * static_cast<float>(folded_count - 1) + 2 * kPanelGap;
      content = [more_content = more_content, folded = folding.folded, items_width](const kit::PopoverHandle&, ViewContext& c) {
        // A viewport 500 wide allows 468, one 1000 wide stops at 560.
        const float widest = std::min(c.window().viewport_size().width - kPanelMargin, kPanelMaxWidth);
        Div panel = div()
                        .flex_row()
                        .flex_wrap()
                        .p(kPanelGap)
                        .items_center()
                        .gap(kPanelGap)
                        .whitespace_nowrap()
                        .text_color(theme_colors(c.app()).text)
                        .w(std::min(items_width, widest))
                        .max_w(widest);
        std::vector<AnyElement> all = more_content(c);
        // Flags and elements are matched by position; what goes beyond the shorter list is
        // dropped.
        for (std::size_t i = 0; i < all.size() && i < folded.size(); ++i) {
          if (folded[i]) panel = std::move(panel).child(std::move(all[i]));
        }
        return AnyElement(std::move(panel));
      };
    } else {
      content = [entries = std::move(folded_entries)](const kit::PopoverHandle& handle, ViewContext&) {
        menu::Menu list;
        // Works on a copy of the entry, so building the content again does not wrap a handler
        // twice.
        for (menu::MenuEntry entry : entries) {
          entry.handler = menu::closing_first(handle, entry.handler);
          list.items.emplace_back(std::move(entry));
        }
        return AnyElement(std::move(list));
      };
    }
    group = std::move(group).child(div().flex_shrink_0().child(
        kit::popover(more_id, menu::Trigger(std::move(more_button)).open(open), std::move(content), cx, nullptr, menu::floating_panel)));
  }

  Div row = div().id(id).relative_position().flex_1().h_full().flex_row().items_center();
  row = align_start ? std::move(row).justify_start() : std::move(row).justify_end();
  // The explicit minimum lets the row become narrower than its items, so that the room it measures
  // can fall below their width; once something is folded, the button's width is kept.
  if (!right_limit) row = std::move(row).min_w(any_folded ? kMoreButton : 0);
  row = std::move(row).child(measuring_canvas([measure, limit = right_limit, reserved = reserved_width](Bounds bounds, ViewContext& c) {
    // With a limit of 800, a row starting at 300 and 20 reserved, the room is 480, whatever the
    // row's own width.
    const float room = (limit ? *limit - bounds.origin.x : bounds.size.width) - reserved;
    measure.update(c.app(), [&](Measure& m, Context<Measure>&) { keep_measure(m.available, room, c); });
  }));
  row = std::move(row).children(std::move(folded_wrappers)).child(std::move(group));
  if (trailing) row = std::move(row).child(div().flex_1().min_w(0).flex().items_center().child(std::move(trailing)));
  return row;
}

AnyElement OverflowRow::into_any_element() && { return consuming_component(std::move(*this)); }

}  // namespace ui::components::overflow
