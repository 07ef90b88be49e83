/*
 * Lays out a menu as one column of rows and separators, and supplies a handler that closes the
 * popover before acting and the look of a floating panel. Menu::render first measures the entries
 * to find a common width, then builds the rows in item order. row_width has to add up the same
 * pieces that entry_row draws, so a change to a padding, gap, slot or font in one belongs in the
 * other too.
 */
#include "widgets/menu.h"

#include <algorithm>

#include "ui/keymap/keystroke_glyphs.h"
#include "widgets/appearance.h"
#include "widgets/fit_label.h"
#include "widgets/kbd.h"
#include "widgets/text_role.h"
#include "widgets/tooltip.h"

namespace ui::components::menu {
namespace {

constexpr float kMinWidth = 200;
constexpr float kMaxWidth = 360;
constexpr float kRowPadding = 8;  // left and right
constexpr float kRowGap = 10;
constexpr float kIconSlot = 16;

Div separator_line(std::size_t index, const UiPalette& palette) {
  // A separator has no id of its own; its place in the menu keeps several of them apart.
  return div().id(ElementId("separator", static_cast<std::int64_t>(index))).w_full().h(1).my(4).flex_shrink_0().bg(palette.border);
}

Div entry_row(const MenuEntry& entry, const UiPalette& palette) {
  const Hsla text = entry.danger ? palette.danger : palette.text;
  const Hsla icon = entry.danger ? palette.danger : palette.secondary_text;
  // The slot is there without an icon too, so the labels of all rows start at the same place.
  Div slot = div().w(kIconSlot).h(kIconSlot).flex_shrink_0().text_color(icon);
  if (entry.icon) slot = std::move(slot).child(svg(entry.icon->path()).size(kIconSlot));

  // Only the label may shrink, and min_w(0) lets it go below its natural width, so a long label
  // gives way while the icon slot and the shortcut stay whole.
  Div row = apply_text_role(div()
                                .id(entry.id)
                                .role(AccessibleRole::MenuItem)
                                .accessible_name(entry.label)
                                .accessible_disabled(entry.disabled)
                                .h(32)
                                .px(kRowPadding)
                                .rounded(6)
                                .flex_row()
                                .items_center()
                                .gap(kRowGap)
                                .flex_shrink_0()
                                .text_color(text),
                            TextRole::BODY)
                .child(std::move(slot))
                .child(div().flex_grow().flex_shrink().min_w(0).child(fit::FitLabel(part_id(entry.id, "label"), entry.label)));
  if (entry.shortcut) {
    row = std::move(row).child(
        div().id(part_id(entry.id, "shortcut")).flex_shrink_0().child(kbd::Kbd{::kbd::format_keystroke(*entry.shortcut), std::nullopt}));
  }
  // Returns before the pointer styles and listeners are attached, so a disabled row neither lights
  // up nor runs its handler.
  if (entry.disabled) return std::move(row).opacity(0.4f);
  // The closures below hold copies of their colours and of the handler, because they run after
  // this function has returned.
  return std::move(row)
      .cursor(CursorStyle::PointingHand)
      .hover([c = palette.hover_background](StyleRefinement s) { return std::move(s).bg(c); })
      .active([c = palette.pressed_background](StyleRefinement s) { return std::move(s).bg(c); })
      .on_mouse_down([](const MouseDownEvent& event, EventContext& cx) {
        if (event.button == MouseButton::Left) cx.prevent_default();
      })
      .on_click([handler = entry.handler](const ClickEvent&, EventContext& cx) {
        // Stopped before the handler runs, and also when the entry has none, so elements around
        // the row do not act on the same click.
        cx.stop_propagation();
        if (handler) (*handler)(cx);
      });
}

// The width a row needs to show its label and shortcut whole, measured as the row draws them:
// the label in the body role, then the shortcut chip.
float row_width(const MenuEntry& entry, const Window& window) {
  const TextRole& body = TextRole::BODY;
  // A label of 90 px needs 16 + 16 + 10 + 90 = 132; a chip of 40 px adds 10 + 40, which makes 182
  // and still fits the smallest menu of 200.
  float width = 2 * kRowPadding + kIconSlot + kRowGap + measure_text_width(entry.label, window, body.size, body.weight, 0);
  if (entry.shortcut) {
    width += kRowGap + kbd::chip_width(::kbd::format_keystroke(*entry.shortcut), window);
  }
  return width;
}

}  // namespace

Div Menu::render(ViewContext& cx) const {
  const UiPalette& palette = theme_colors(cx);
  float widest = kMinWidth;
  for (const MenuItem& item : items) {
    if (const auto* entry = std::get_if<MenuEntry>(&item)) widest = std::max(widest, row_width(*entry, cx.window()));
  }
  // The upper limit wins over the measured need: a row that wants 400 px gets 360, and its label
  // takes up the loss. A menu of separators alone stays at 200.
  Div column = div().flex_col().w(std::min(widest, kMaxWidth));
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (const auto* entry = std::get_if<MenuEntry>(&items[i])) {
      column = std::move(column).child(entry_row(*entry, palette));
    } else {
      column = std::move(column).child(separator_line(i, palette));
    }
  }
  return column;
}

MenuHandler closing_first(kit::PopoverHandle handle, MenuHandler handler) {
  // The returned handler owns both the handle and the action. Closing comes first, so the action
  // starts with its menu already told to close, and the menu closes even when there is no action.
  return menu_handler([handle = std::move(handle), handler = std::move(handler)](ViewContext& cx) {
    handle.close(cx.app());
    if (handler) (*handler)(cx);
  });
}

Div floating_panel(Div panel, ViewContext& cx) {
  const UiPalette& palette = theme_colors(cx);
  // Without a border, the background and the shadow alone set the panel off. The shadow is the one
  // of the tooltip cards, so a change there shows here too.
  return std::move(panel)
      .p(4)
      .rounded(8)
      .border(0)
      .bg(palette.popover_background)
      .shadow(tooltip::card_shadows(palette.is_dark));
}

}  // namespace ui::components::menu
