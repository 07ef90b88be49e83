/*
 * Builds the start screen's cards, rows, headers, grids and pictures as element trees from plain
 * records and the theme's colours. A card or navigation row is laid out first, may then get a
 * tooltip, and passes through clickable last, which adds focus, the keyboard ring and the
 * handlers. The id text of such an element is also the key of its focus handle, so it has to be
 * unique on the screen. Nothing is stored here between renders; the focus handles come from the
 * view context under those keys. Grids take finished cells and only decide their widths and
 * wrapping.
 */
#include "shell/home/start_sections.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "ui/input/dispatch.h"
#include "ui/kit/tooltip.h"
#include "texts/lookup.h"
#include "widgets/appearance.h"
#include "widgets/components/tour/tour_anchors.h"
#include "widgets/fit_label.h"
#include "widgets/focus_ring.h"
#include "widgets/text_role.h"
#include "widgets/tooltip.h"

namespace shell::home::view {
namespace {

ui::Hsla white(float alpha) { return {0, 0, 1, alpha}; }
ui::Hsla black(float alpha) { return {0, 0, 0, alpha}; }

// The colour is set on the box and the role adds the type style, so one helper serves headings and
// leads alike.
ui::AnyElement text_in(const ui::TextRole& role, ui::Hsla color, std::string text) {
  return ui::apply_text_role(ui::div().text_color(color), role).child(std::move(text)).into_any_element();
}

// The bordered card of presets and tools; `one_line` keeps each text on one line, cut with "…".
ui::AnyElement bordered_card(const std::string& prefix, const CardRecord& card, bool one_line_texts, ui::ViewContext& cx) {
  const ui::UiPalette& palette = ui::theme_colors(cx);
  // The prefix keeps a preset and a tool with the same card id apart: "x" becomes "preset-x" and
  // "tool-x", with separate focus handles.
  const std::string id = prefix + card.id;
  // Both branches return a ui::Div, which lets the title and the subtitle below share one lambda
  // whichever way the texts are laid out.
  auto line = [&](const ui::TextRole& role, ui::Hsla color, std::string text) {
    if (one_line_texts) return view::one_line(role, color).child(std::move(text));
    // The texts wrap; a word longer than a whole line ends with "…" instead of leaving the card.
    return ui::apply_text_role(ui::div().min_w(0).text_ellipsis().text_color(color), role).child(std::move(text));
  };
  // The zero minimum widths on the row and on its text column let them become narrower than their
  // text; without them a long title would push the card wider than its grid cell. The tile does
  // not shrink, so the text gives way first.
  ui::Div row = ui::div()
                    .id(id)
                    .role(ui::AccessibleRole::Button)
                    .accessible_name(card.title)
                    .accessible_description(card.subtitle)
                    .flex_row()
                    .min_w(0)
                    .items_center()
                    .gap(10)
                    .py(10)
                    .px(12)
                    .rounded(12)
                    .border(1)
                    .border_color(palette.border)
                    .hover([c = palette.hover_background](ui::StyleRefinement s) { return std::move(s).bg(c); })
                    .active([c = palette.pressed_background](ui::StyleRefinement s) { return std::move(s).bg(c); })
                    .child(ui::div()
                               .size(32)
                               .flex_shrink_0()
                               .flex_row()
                               .items_center()
                               .justify_center()
                               .rounded(8)
                               .bg(palette.subtle_fill)
                               .text_color(palette.secondary_text)
                               .child(ui::svg(card.icon).size(16)))
                    .child(ui::div()
                               .flex_col()
                               .min_w(0)
                               .flex_1()
                               .child(line(ui::TextRole::STRONG, palette.text, card.title))
                               .child(line(ui::TextRole::CAPTION, palette.secondary_text, card.subtitle)));
  // One-line texts may be cut, so the tooltip repeats both in full. Wrapping cards show their
  // texts over several lines and go without one.
  if (one_line_texts) {
    row = ui::kit::with_tooltip(id, std::move(row), ui::components::tooltip::Tip::tooltip({.title = card.title, .detail = card.subtitle, .shortcut = std::nullopt, .also_called = std::nullopt}), cx);
  }
  return clickable(std::move(row), id, card.action, cx).into_any_element();
}

}  // namespace

// The label is given to accessibility only and is not drawn, and the row has no action yet: the
// caller adds the visible text as a child and passes the row through clickable, as nav_item does.
ui::Div button_row(ui::ElementId id, std::string label, float height) {
  return ui::div()
      .id(std::move(id))
      .role(ui::AccessibleRole::Button)
      .accessible_name(std::move(label))
      .h(height)
      .px(8)
      .flex_row()
      .items_center()
      .gap(10)
      .rounded(6);
}

// The parts depend on each other: no wrapping keeps the text on one line, the hidden overflow and
// the ellipsis cut it, and the zero minimum width lets the box shrink inside a flex row so that
// there is something to cut.
ui::Div one_line(const ui::TextRole& role, ui::Hsla color) {
  return ui::apply_text_role(ui::div().min_w(0).overflow_hidden().whitespace_nowrap().text_ellipsis().text_color(color),
                             role);
}

// Takes the element by value and hands it back with the handlers attached, so callers finish
// styling first and call this last. An empty `activate` is allowed: the element still takes focus
// and shows the hand, but running it does nothing.
ui::Div clickable(ui::Div element, const std::string& focus_key, ui::ActivateFn activate, ui::ViewContext& cx) {
  // Asking under the same key at the next render gives the same focus back, so the element stays
  // focused although its tree is rebuilt. Two elements sharing a key would share their focus.
  const ui::FocusHandle focus = cx.use_focus_handle(focus_key);
  // Being focused is not enough for the ring; the window must also be in the state where focus is
  // shown, which keeps it away after pointer use.
  if (cx.is_focused(focus) && ui::focus_visible(cx.window())) {
    element = std::move(element).shadow(ui::focus_ring(ui::theme_colors(cx)));
  }
  // The default action of a mouse press would move the focus here, so it is prevented; the click
  // still arrives. Both handlers hold their own copy of `activate` because they run after this
  // function has returned.
  return std::move(element)
      .track_focus(focus)
      .cursor(ui::CursorStyle::PointingHand)
      .on_mouse_down([](const ui::MouseDownEvent&, ui::EventContext& ev) { ev.prevent_default(); })
      .on_click([activate](const ui::ClickEvent&, ui::EventContext& ev) {
        if (activate) activate(ev);
      })
      .on_key_down(ui::activate_on_key([activate](ui::ViewContext& c) {
        if (activate) activate(c);
      }));
}

// The icon takes the foreground colour meant for primary fills, so `color` should be a strong
// accent. The radius depends on `size` alone: 32 gives 8, while 40 and 48 give 12.
ui::AnyElement icon_tile(ui::Hsla color, std::string icon, const ui::UiPalette& palette, float size, float icon_size) {
  return ui::div()
      .size(size)
      .flex_shrink_0()
      .flex_row()
      .items_center()
      .justify_center()
      .rounded(size >= 40 ? 12 : 8)
      .bg(color)
      .text_color(palette.primary_foreground)
      .child(ui::svg(std::move(icon)).size(icon_size))
      .into_any_element();
}

// The title column grows but keeps at least 260, so trailing elements wrap below it when the room
// runs out. With one trailing element 300 wide and the gap of 24, that happens below 584.
ui::AnyElement page_header(const ui::UiPalette& palette, std::string title, std::string subtitle,
                           std::vector<ui::AnyElement> trailing) {
  return ui::div()
      .id("page-header")
      .flex_row()
      .flex_wrap()
      .items_end()
      .justify_between()
      .gap(24)
      .mb(8)
      .child(ui::div()
               .flex_col()
               .flex_1()
               .min_w(260)
               .gap(6)
               .child(text_in(ui::TextRole::DISPLAY, palette.text, std::move(title)))
               .child(text_in(ui::TextRole::LEAD, palette.secondary_text, std::move(subtitle))))
      .children(std::move(trailing))
      .into_any_element();
}

// The box for the trailing elements is added even when the list is empty, so the title stays at
// the left edge in both cases.
ui::AnyElement section_header(const ui::UiPalette& palette, std::string title, std::vector<ui::AnyElement> trailing) {
  return ui::div()
      .flex_row()
      .mt(28)
      .mb(12)
      .items_center()
      .justify_between()
      .child(text_in(ui::TextRole::HEADING, palette.text, std::move(title)))
      .child(ui::div().flex_row().items_center().gap(4).children(std::move(trailing)))
      .into_any_element();
}

ui::AnyElement preset_card(const CardRecord& card, ui::ViewContext& cx) { return bordered_card("preset-", card, false, cx); }

ui::AnyElement tool_card(const CardRecord& card, ui::ViewContext& cx) { return bordered_card("tool-", card, true, cx); }

ui::AnyElement task_card(const CardRecord& card, ui::Hsla accent, ui::ViewContext& cx) {
  const ui::UiPalette& palette = ui::theme_colors(cx);
  const std::string id = "task-" + card.id;
  // The tooltip adds the general hint after the subtitle; the accessible description further down
  // keeps the subtitle alone.
  const std::string detail = card.subtitle + " " + std::string(l10n::texts<l10n::StartTexts>().task_card_hint);
  ui::Div column = ui::div()
                       .id(id)
                       .role(ui::AccessibleRole::Button)
                       .accessible_name(card.title)
                       .accessible_description(card.subtitle)
                       .flex_col()
                       .min_w(0)
                       .pt(10)
                       .px(10)
                       .pb(14)
                       .rounded(16)
                       .bg(palette.background)
                       .shadow(resting_card_shadows(palette.is_dark))
                       .hover([dark = palette.is_dark](ui::StyleRefinement s) {
                         return std::move(s).shadow(hover_card_shadows(dark));
                       })
                       .child(ui::div().pl(4).pr(4).pt(4).pb(12).child(icon_tile(accent, card.icon, palette, 48, 24)))
                       .child(ui::apply_text_role(ui::div().px(4).text_color(palette.text), ui::TextRole::SUBHEADING)
                                  .child(card.title))
                       .child(ui::apply_text_role(ui::div().px(4).pt(2).text_color(palette.secondary_text),
                                                  ui::TextRole::CAPTION)
                                  .child(card.subtitle));
  // The tooltip goes on while the card is still a ui::Div, since clickable turns it into its final
  // form afterwards. Both use the same id.
  column = ui::kit::with_tooltip(id, std::move(column),
                                 ui::components::tooltip::Tip::tooltip({.title = card.title, .detail = detail, .shortcut = std::nullopt, .also_called = std::nullopt}), cx);
  return clickable(std::move(column), id, card.action, cx).into_any_element();
}

ui::AnyElement nav_item(const NavItem& item, bool selected, ui::ActivateFn choose, ui::ViewContext& cx) {
  const ui::UiPalette& palette = ui::theme_colors(cx);
  // The id comes from the label, which is display text: two items with the same label would share
  // one id and one focus, and a label that changes with the language brings a new focus handle.
  const std::string id = "nav-" + item.label;
  ui::Div row = button_row(id, item.label, 36)
                    .accessible_selected(selected)
                    .text_size(ui::TextRole::LABEL.size)
                    .line_height(ui::TextRole::LABEL.line_height)
                    .font_weight(selected ? 600 : 500)
                    .text_color(palette.text);
  // The selected row is raised like a resting card and gets no hover background, which would
  // otherwise cover its own fill under the pointer.
  if (selected) {
    row = std::move(row).bg(palette.background).shadow(resting_card_shadows(palette.is_dark));
  } else {
    row = std::move(row).hover([c = palette.hover_background](ui::StyleRefinement s) { return std::move(s).bg(c); });
  }
  row = std::move(row)
            .child(ui::div()
                       .flex_shrink_0()
                       .text_color(selected ? palette.primary : palette.secondary_text)
                       .child(ui::svg(item.icon).size(16)))
            .child(ui::div().flex_1().min_w(0).child(ui::fit::FitLabel("label", item.label)));
  // An absent count leaves the badge out, whereas a count of 0 is drawn as "0".
  if (item.count) {
    row = std::move(row).child(ui::apply_text_role(ui::div()
                                                       .id(ui::part_id(id, "count"))
                                                       .h(20)
                                                       .px(7)
                                                       .flex_row()
                                                       .items_center()
                                                       .rounded(9999)
                                                       .bg(palette.subtle_fill)
                                                       .text_color(palette.secondary_text),
                                                   ui::TextRole::CAPTION_STRONG)
                                   .child(fmt::format("{}", *item.count)));
  }
  return clickable(std::move(row), id, std::move(choose), cx).into_any_element();
}

// There is no explicit row structure: the cells are sized so that one row of them exactly fills
// `column`, and flex wrapping starts the next row. `column` must therefore be the real width of
// the place where the grid is put.
ui::Div grid(Grid kind, float column, std::vector<ui::AnyElement> cells) {
  const int columns = grid_columns(kind, column);
  const float gap = grid_gap(kind);
  // The gaps lie between cells, one fewer than there are columns. With 3 columns, a gap of 10 and
  // a column width of 620, a cell gets (620 - 20) / 3 = 200. The column count has to be at least
  // 1.
  const float cell_width = (column - gap * static_cast<float>(columns - 1)) / static_cast<float>(columns);
  // Sample cards take their row's height, so that the cards of a row end level.
  const ui::Align cells_align = kind == Grid::Samples ? ui::Align::Stretch : ui::Align::Start;
  ui::Div rows = ui::div().flex_row().flex_wrap().items(cells_align).gap(gap).w_full();
  for (ui::AnyElement& cell : cells) {
    // The cell's width is fixed by a wrapper, so a card need not know the grid. The zero minimum
    // keeps long content from widening it and breaking the row.
    rows = std::move(rows).child(ui::div().flex_col().w(cell_width).min_w(0).child(std::move(cell)));
  }
  return rows;
}

// On dark backgrounds a dark shadow would hardly show, so a faint light outline marks the card's
// edge instead; light themes combine a soft drop with a dark outline.
std::vector<ui::BoxShadow> resting_card_shadows(bool dark) {
  if (dark) return {{white(0.06F), {0, 0}, 0, 1}};
  return {{black(0.06F), {0, 1}, 2, 0}, {black(0.05F), {0, 0}, 0, 1}};
}

// Same outline idea as at rest, with a deeper and wider drop, so the card seems to lift under the
// pointer in both themes.
std::vector<ui::BoxShadow> hover_card_shadows(bool dark) {
  if (dark) return {{black(0.5F), {0, 6}, 20, 0}, {white(0.08F), {0, 0}, 0, 1}};
  return {{black(0.1F), {0, 4}, 16, 0}, {black(0.06F), {0, 0}, 0, 1}};
}

ui::Div drop_highlight_style(ui::Div element, ui::Hsla color) { return std::move(element).border(2).border_color(color); }

// The anchor has to match the one named by a step in start_tour_steps, or the tour finds no bounds
// for it. The canvas comes after the child and measures this relatively positioned box, which
// wraps the child.
ui::AnyElement tour_target(std::string anchor, ui::AnyElement child) {
  return ui::div()
      .id(anchor)
      .relative_position()
      .child(std::move(child))
      .child(ui::components::tour::tour_anchor_canvas(anchor))
      .into_any_element();
}

// The larger of the two ratios fills both directions and lets the other one overflow, which the
// surrounding box has to clip. A 400 × 300 picture in a 200 × 200 box has ratios 0.5 and 0.667;
// 0.667 is used and gives about 267 × 200. The picture's width and height must not be zero.
ui::AnyElement covering_picture(const ui::Image& image, float width, float height) {
  return scaled_picture(image,
                        std::max(width / static_cast<float>(image.width()), height / static_cast<float>(image.height())));
}

// Both sides use one factor, so the proportions hold. Shrinking is turned off because a flex
// parent smaller than the picture would otherwise squeeze it.
ui::AnyElement scaled_picture(const ui::Image& image, float scale) {
  return ui::img(image)
      .w(static_cast<float>(image.width()) * scale)
      .h(static_cast<float>(image.height()) * scale)
      .flex_shrink_0()
      .into_any_element();
}

}  // namespace shell::home::view
