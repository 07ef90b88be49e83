/*
 * Builds the parts an editor sheet is put together from and stacks them in one column. A sheet
 * takes its place number before it is pushed, fills a header and a column of controls, and hands
 * both with a footer to sheet_body, which takes its spacing from the controls. The footer's
 * buttons act on the window of the click: Cancel on whichever sheet is on top there, OK only while
 * its own place is the top one.
 */
#include "editor/sheets/sheet_host.h"

#include "texts/lookup.h"
#include "ui/kit/scroll.h"
#include "widgets/appearance.h"
#include "widgets/focus_ring.h"
#include "widgets/text_role.h"

namespace sound_app::editor::sheets {
namespace {

using ui::components::button::Button;
using ui::components::button::ButtonSize;
using ui::components::button::ButtonVariant;

ui::AnyElement muted_text(std::string_view text, const ui::TextRole& role, ui::ViewContext& cx) {
  return ui::apply_text_role(ui::div(), role)
      .text_color(ui::theme_colors(cx).secondary_text)
      .child(std::string(text))
      .into_any_element();
}

}  // namespace

// Has to be asked before the new sheet is pushed: the count is then the new sheet's index, 0 for
// the first and 1 for one opened over it.
std::size_t next_sheet_place(ui::Window& window) { return ui::kit::open_sheet_count(window); }

// A column of the block kind, which never shrinks its children below their heights.
ui::Div sheet_controls() { return ui::div().id("sheet-controls").flex_shrink_0().gap(12); }

ui::Div sheet_header(std::string_view title) {
  return ui::div()
      .id("sheet-header")
      .flex_shrink_0()
      .child(ui::apply_text_role(ui::div(), ui::TextRole::TITLE).child(std::string(title)).into_any_element());
}

ui::AnyElement sheet_body(ui::Div header, ui::Div controls, ui::Div footer, ui::ViewContext& cx) {
  // Read here because the controls are moved into the scrolling box further down.
  const float gap = controls.style().row_gap;
  // The focus rings of the controls at its edges reach past them: the scrolling box leaves room
  // for them around the controls, and on the right a lane for the thumb that shows when the
  // controls run below the fold.
  const float ring = ui::kFocusRingWidth;
  const float thumb_lane = ui::kit::kScrollThumbWidth + 2 * ui::kit::kScrollThumbInset;
  // The negative margins cancel the padding, so the controls stay in line with the header and
  // footer while the box itself reaches further out. Shrinking with a minimum height of 0 lets the
  // box become shorter than its content; otherwise a tall sheet would push the footer out instead
  // of scrolling.
  ui::Div scroll = ui::kit::vertical_scroll("sheet-scroll", cx)
                       .flex_shrink(1)
                       .min_h(0)
                       .m(-ring)
                       .mr(-ring - thumb_lane)
                       .p(ring)
                       .pr(ring + thumb_lane)
                       .child(std::move(controls))
                       .child(ui::kit::scroll_thumb(cx));
  // The header must arrive unable to shrink, as sheet_header makes it; the footer is given that
  // here.
  return ui::div()
      .id("sheet-body")
      .flex_col()
      .min_h(0)
      .gap(gap)
      .text_color(ui::theme_colors(cx).text)
      .child(std::move(header).gap(gap))
      .child(std::move(scroll))
      .child(std::move(footer).flex_shrink_0())
      .into_any_element();
}

ui::AnyElement sheet_description(std::string_view text, ui::ViewContext& cx) {
  return muted_text(text, ui::TextRole::BODY, cx);
}

ui::AnyElement sheet_label(std::string_view text, ui::ViewContext& cx) {
  return muted_text(text, ui::TextRole::CAPTION_STRONG, cx);
}

ui::components::segmented::Segment text_segment(std::string_view text) {
  return {.text = std::string(text), .tip = std::nullopt, .icon = std::nullopt};
}

ui::components::segmented::SegmentedControl channel_control(ui::ElementId id, bool stereo, ui::IndexFn on_change) {
  const auto& texts = l10n::texts<l10n::EditorTexts>();
  ui::components::segmented::SegmentedControl control(std::move(id));
  // Mono has to stay first: both `selected` and the index that on_change receives follow this
  // order.
  control.segments = {text_segment(texts.mono), text_segment(texts.stereo)};
  control.selected = stereo ? 1 : 0;
  control.on_change = std::move(on_change);
  control.full_width = true;
  control.content_sized = true;
  return control;
}

Button sheet_cancel_button() {
  return Button("sheet-cancel", std::string(l10n::texts<l10n::UiTexts>().cancel))
      .with_size(ButtonSize::Medium)
      .with_variant(ButtonVariant::Ghost)
      .with_on_click([](ui::ViewContext& cx) { ui::kit::close_top_sheet(cx.window()); });
}

Button sheet_ok_button(std::string_view label, std::size_t place, ui::ActivateFn confirm) {
  return Button("sheet-ok", std::string(label))
      .with_size(ButtonSize::Medium)
      .with_variant(ButtonVariant::Primary)
      .with_on_click([place, confirm = std::move(confirm)](ui::ViewContext& cx) {
        // A sheet opened over one other has place 1 and runs while two are open; once it has
        // closed, the count is 1 and the click is ignored.
        if (ui::kit::open_sheet_count(cx.window()) == place + 1) confirm(cx);
      });
}

ui::Div sheet_layout(std::vector<ui::AnyElement> buttons) {
  // The top margin adds to the gap sheet_body puts between its parts.
  ui::Div row = ui::div().id("sheet-footer").flex_row().items_center().justify_end().gap(8).mt(8);
  for (ui::AnyElement& button : buttons) row = std::move(row).child(std::move(button));
  return row;
}

ui::Div sheet_footer(Button ok) {
  std::vector<ui::AnyElement> buttons;
  buttons.push_back(sheet_cancel_button().into_any_element());
  buttons.push_back(std::move(ok).into_any_element());
  return sheet_layout(std::move(buttons));
}

}  // namespace sound_app::editor::sheets
