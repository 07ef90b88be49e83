/*
 * Builds the guide's card anew from the owner's items at each render and stores no progress of its
 * own. The step to highlight is worked out from the done flags, and the rows take their marker,
 * text colour and hint from that one result. The close button in the header and the closing button
 * at the foot both call the owner's callback, so the card never hides itself. Ids of inner parts
 * derive from the card's id.
 */
#include "widgets/checklist.h"

#include <algorithm>

#include "texts/lookup.h"
#include "ui/input/dispatch.h"
#include "ui/kit/tooltip.h"
#include "widgets/appearance.h"
#include "widgets/button.h"
#include "widgets/focus_ring.h"
#include "widgets/text_role.h"
#include "widgets/tooltip.h"

namespace ui::components::checklist {
namespace {

Div close_button(const ElementId& card, const ActivateFn& on_close, const UiPalette& palette, ViewContext& cx) {
  // The key is built from the card's id, so cards with different ids ask for different focus
  // handles.
  const FocusHandle focus = cx.use_focus_handle(ElementId(card.text() + "-close"));
  const std::string name(l10n::texts<l10n::WidgetTexts>().close_guide);
  Div button = div()
                   .id("close")
                   .role(AccessibleRole::Button)
                   .accessible_name(name)
                   .track_focus(focus)
                   .size(28)
                   .flex_shrink_0()
                   .flex()
                   .items_center()
                   .justify_center()
                   .rounded(6)
                   .cursor(CursorStyle::PointingHand)
                   .text_color(palette.secondary_text)
                   .hover([text = palette.text, bg = palette.hover_background](StyleRefinement s) {
                     return std::move(s).text_color(text).bg(bg);
                   })
                   .child(svg("icons/x.svg").size(16));
  // Two conditions gate the ring: the button has the focus, and the window currently shows focus,
  // so being focused alone is not enough.
  if (cx.is_focused(focus) && focus_visible(cx.window())) button = std::move(button).shadow(focus_ring(palette));
  button = kit::with_tooltip(part_id(card, "close"), std::move(button), tooltip::Tip::tooltip({name, std::nullopt, "escape", std::nullopt}), cx);
  // Pointer and keyboard run the same callback; the click listener holds its own copy of it.
  return std::move(button)
      .on_click([on_close](const ClickEvent&, EventContext& ev) { on_close(ev); })
      .on_key_down(activate_on_key(on_close));
}

// The number is one more than the index, so `k` 0 shows 1. A tick replaces the number, while the
// colours depend on `current` alone.
Div marker(const ElementId& step, std::size_t k, bool done, bool current, const UiPalette& palette) {
  Div box = apply_text_role(div().id(part_id(step, "marker")).size(20).rounded(9999).flex_shrink_0().flex().items_center().justify_center(),
                            TextRole::CAPTION)
                .font_weight(600);
  if (current) {
    box = std::move(box).border(2).border_color(palette.text).text_color(palette.text);
  } else {
    box = std::move(box).bg(palette.subtle_fill).text_color(palette.secondary_text);
  }
  if (done) return std::move(box).child(svg("icons/check.svg").size(12));
  return std::move(box).child(std::to_string(k + 1));
}

}  // namespace

Div Checklist::render(ViewContext& cx) const {
  const UiPalette& palette = theme_colors(cx);
  // With items done, pending, done the current index is 1, though a later step is already ticked.
  // When everything is done the index equals the item count, which no row has, so neither
  // highlight nor hint appears. An empty list also counts as all done.
  const auto first_pending = std::ranges::find_if(items, [](const ChecklistItem& item) { return !item.done; });
  const std::size_t current = static_cast<std::size_t>(first_pending - items.begin());
  const bool all_done = first_pending == items.end();

  // The title takes the spare width and may shrink below its text, which leaves the close button
  // its fixed size.
  Div header = div().flex_row().items_center().gap(8).child(
      apply_text_role(div().id(part_id(id, "title")).flex_1().min_w(0), TextRole::STRONG).text_color(palette.text).child(title));
  if (on_close) header = std::move(header).child(close_button(id, on_close, palette, cx));

  Div card = div()
                 .id(id)
                 .flex_col()
                 .w(288)
                 .max_w(relative(1))
                 .p(14)
                 .gap(6)
                 .rounded(12)
                 .bg(palette.popover_background)
                 .shadow(tooltip::card_shadows(palette.is_dark))
                 .child(std::move(header));

  for (std::size_t k = 0; k < items.size(); ++k) {
    const ChecklistItem& item = items[k];
    const bool is_current = k == current;
    // Row ids follow the position, not the label, so two steps with equal labels still get
    // distinct ids.
    const ElementId step = part_id(id, ElementId("step", static_cast<std::int64_t>(k)));
    Div text = div().flex_1().min_w(0).flex_col().gap(2).child(
        apply_text_role(div().id(part_id(step, "label")), TextRole::BODY)
            .text_color(item.done ? palette.secondary_text : palette.text)
            .child(item.label));
    if (hint && is_current) {
      text = std::move(text).child(
          apply_text_role(div().id(part_id(step, "hint")), TextRole::CAPTION).text_color(palette.secondary_text).child(*hint));
    }
    card = std::move(card).child(div()
                                     .id(step)
                                     .flex_row()
                                     .items_start()
                                     .gap(10)
                                     .py(5)
                                     .child(marker(step, k, item.done, is_current, palette))
                                     .child(std::move(text)));
  }

  // Both conditions matter: without a callback the button would have nothing to call. Variant and
  // size stay at the button's defaults, primary and small.
  if (all_done && on_close) {
    card = std::move(card).child(div().flex_row().pt(6).justify_end().child(
        button::Button(ElementId(id.text() + "-done"), std::string(l10n::texts<l10n::WidgetTexts>().done))
            .with_on_click(on_close)));
  }
  return card;
}

}  // namespace ui::components::checklist
