/*
 * Builds the pieces that present guides in the learn panel: theme colours, shadows, pictures, the
 * line of reading time and step count, and two card styles with a grid to lay them out. guide_card
 * and numbered_tile assemble their content first and then pass it through guide_link, which turns
 * the whole surface into one focusable link that opens the guide. Nothing is kept between builds:
 * the read state is looked up through the application and the picture through the panel whenever a
 * card is built.
 */
#include "shell/learn/learn_cards.h"

#include <string>
#include <utility>

#include "shell/learn/learned_guides.h"
#include "texts/lookup.h"
#include "texts/plural.h"
#include "ui/color.h"
#include "ui/input/dispatch.h"
#include "widgets/appearance.h"
#include "widgets/icons.h"
#include "widgets/key_activation.h"
#include "widgets/palette.h"

namespace shell::learn {
namespace {

// Width divided by height. The fixed sizes in guide_card, 72 by 45 and 112 by 70, have the same
// ratio, so they must change together with this for pictures to be framed alike in both styles.
constexpr float kPictureAspect = 1.6f;

// The text does not wrap inside an item, so in a narrow card meta_row moves a whole item to the
// next line instead of breaking it in the middle.
ui::Div meta_item(ui::IconId icon, std::string text, const LearnColors& colors) {
  return ui::div()
      .flex_row()
      .items_center()
      .gap(4)
      .child(ui::svg(icon.path()).size(14).text_color(colors.faint))
      .child(ui::div().whitespace_nowrap().child(std::move(text)));
}

bool is_read(const Guide& guide, ui::App& app) { return learned_guides(app).contains(guide.id); }

}  // namespace

// The halo is the focus ring's own colour at 0.3 opacity, so the two stay matched in any theme.
LearnColors learn_colors(ui::ViewContext& cx) {
  const ui::UiPalette& palette = ui::theme_colors(cx);
  return {.text = palette.text,
          .muted = palette.secondary_text,
          .faint = palette.faint_text,
          .card = palette.background,
          .picture_well = palette.sunken_background,
          .subtle_fill = palette.subtle_fill,
          .success = palette.success,
          .border = palette.border,
          .focus_ring = palette.focus_ring,
          .focus_halo = palette.focus_ring.opacity(0.3f),
          .hover_fill = palette.hover_background,
          .note_fill = palette.info_subtle,
          .accent = palette.primary,
          .dark = palette.is_dark};
}

// The entry without offset or blur acts as a thin outline. A dark theme gets only that, in white;
// a light one also has a soft black shadow below the card.
std::vector<ui::BoxShadow> card_shadows(bool dark) {
  if (dark) return {{ui::white().with_alpha(0.06f), {0, 0}, 0, 1}};
  return {{ui::black().with_alpha(0.06f), {0, 1}, 2, 0}, {ui::black().with_alpha(0.05f), {0, 0}, 0, 1}};
}

// The hovered card keeps a thin outline and gains a larger, softer drop shadow, in the dark theme
// too, where the resting card has none.
std::vector<ui::BoxShadow> hovered_card_shadows(bool dark) {
  if (dark) return {{ui::black().with_alpha(0.5f), {0, 6}, 20, 0}, {ui::white().with_alpha(0.08f), {0, 0}, 0, 1}};
  return {{ui::black().with_alpha(0.10f), {0, 4}, 16, 0}, {ui::black().with_alpha(0.06f), {0, 0}, 0, 1}};
}

// With a size both sides are fixed; without one the box takes the full width and derives its
// height from kPictureAspect, so 320 wide gives 200 high. A guide without a picture gets a book
// icon in a box of the same dimensions, which keeps the cards aligned.
ui::Div picture_box(const ui::ElementId& id, const std::optional<ui::Image>& picture, std::optional<ui::Size> size,
                    float radius, const LearnColors& colors) {
  ui::Div box = ui::div().id(id).rounded(radius).overflow_hidden().flex_shrink_0().bg(colors.picture_well);
  box = size ? std::move(box).w(size->width).h(size->height) : std::move(box).w_full().aspect_ratio(kPictureAspect);
  if (picture) return std::move(box).child(ui::img(*picture).size_full().rounded(radius));
  return std::move(box).flex().items_center().justify_center().child(
      ui::svg(ui::IconId("book-open").path()).size(20).text_color(colors.faint));
}

// `read_mark` is the caller's decision, not a lookup: guide_card passes the real read state, while
// numbered_tile passes false because its badge already carries the tick.
ui::Div meta_row(const Guide& guide, bool read_mark, const LearnColors& colors) {
  const auto& texts = l10n::texts<l10n::StartTexts>();
  const GuideMeta meta = guide_meta(guide);
  ui::Div row = styled(ui::div().flex_row().flex_wrap().items_center().gap_x(12).gap_y(2), ui::TextRole::CAPTION,
                       colors.muted)
                    .child(meta_item("clock", ui::plural_text(texts.reading_time, meta.minutes), colors));
  // A guide without steps leaves the item out instead of showing a count of zero.
  if (meta.steps != 0) row = std::move(row).child(meta_item("list-ordered", ui::plural_text(texts.step_count, meta.steps), colors));
  if (read_mark) {
    row = std::move(row).child(ui::div()
                                   .flex_row()
                                   .items_center()
                                   .gap(4)
                                   .text_color(colors.success)
                                   .child(ui::svg(ui::IconId("circle-check").path()).size(14))
                                   .child(std::string(texts.guide_read)));
  }
  return row;
}

// The focus handle is keyed by `focus_key`, or by "learn-" and the guide's id, such as
// "learn-open". Where the same guide is linked twice in one view, one of the links needs a key of
// its own, or both ask for the same handle.
ui::Div guide_link(ui::Div element, const Guide& guide, ui::Context<LearnPanel>& panel, ui::ViewContext& cx,
                   std::optional<std::string> focus_key) {
  const ui::FocusHandle focus = cx.use_focus_handle(ui::ElementId(focus_key ? *focus_key : "learn-" + guide.id));
  const LearnColors colors = learn_colors(cx);
  // Both handlers capture a copy of the id, not a reference to the guide, because they run long
  // after this function has returned.
  ui::Div link = std::move(element)
                     .track_focus(focus)
                     .accessible_name(guide.title)
                     .cursor(ui::CursorStyle::PointingHand)
                     .on_click(panel.listener([id = guide.id](LearnPanel& p, const ui::ClickEvent&, ui::EventContext& e,
                                                              ui::Context<LearnPanel>& self) {
                       p.open_guide(id, e.app(), self);
                     }))
                     .on_key_down(panel.listener([id = guide.id](LearnPanel& p, const ui::KeyDownEvent& event,
                                                                 ui::EventContext& e, ui::Context<LearnPanel>& self) {
                       // Other keys are left to travel on; an activation key is stopped below so
                       // that it does not also trigger something around the link.
                       if (!ui::is_activation_key(event.keystroke)) return;
                       e.stop_propagation();
                       p.open_guide(id, e.app(), self);
                     }));
  // Focus alone is not enough, the window must also want it visible. The ring spreads 2 and the
  // halo 4, which leaves a band of 2 in the halo colour outside the ring.
  if (cx.is_focused(focus) && ui::focus_visible(cx.window())) {
    link = std::move(link).shadow({{colors.focus_ring, {0, 0}, 0, 2}, {colors.focus_halo, {0, 0}, 0, 4}});
  }
  return link;
}

// `compact` changes only the picture size. `panel` supplies the picture, while `self` is needed to
// bind the link's listeners.
ui::Div guide_card(const Guide& guide, bool compact, LearnPanel& panel, ui::Context<LearnPanel>& self,
                   ui::ViewContext& cx) {
  const LearnColors colors = learn_colors(cx);
  const ui::Size picture = compact ? ui::Size{72, 45} : ui::Size{112, 70};
  // The text column is allowed to shrink to nothing by min_w(0); otherwise a long title could hold
  // it at its natural width and push it out of the card.
  ui::Div card = ui::div()
                     .id(guide.id)
                     .flex_row()
                     .items_start()
                     .gap(14)
                     .p(10)
                     .rounded(12)
                     .bg(colors.card)
                     .shadow(card_shadows(colors.dark))
                     .hover([shadows = hovered_card_shadows(colors.dark)](ui::StyleRefinement s) {
                       return std::move(s).shadow(shadows);
                     })
                     .child(picture_box(ui::part_id(guide.id, "picture"), panel.guide_picture(guide), picture, 8, colors))
                     .child(ui::div()
                                .flex_col()
                                .flex_1()
                                .min_w(0)
                                .py(2)
                                .gap(4)
                                .child(styled(ui::div(), ui::TextRole::STRONG, colors.text).child(guide.title))
                                .child(styled(ui::div(), ui::TextRole::CAPTION, colors.muted).child(guide.summary))
                                .child(meta_row(guide, is_read(guide, cx.app()), colors)));
  return guide_link(std::move(card), guide, self, cx);
}

ui::Div numbered_tile(const Guide& guide, std::size_t number, LearnPanel& panel, ui::Context<LearnPanel>& self,
                      ui::ViewContext& cx) {
  const LearnColors colors = learn_colors(cx);
  // The badge keeps its 20 by 20 box whether it holds the number or the tick, so the title beside
  // it does not shift once the guide has been read.
  ui::Div badge = styled(ui::div().size(20).rounded(10).mt(-1).flex_shrink_0().flex().items_center().justify_center(),
                         ui::TextRole::CAPTION, colors.muted)
                      .font_weight(600);
  if (is_read(guide, cx.app())) {
    badge = std::move(badge).child(ui::svg(ui::IconId("circle-check").path()).size(18).text_color(colors.success));
  } else {
    // The number is printed as passed in, so the caller decides where counting starts.
    badge = std::move(badge).bg(colors.subtle_fill).child(std::to_string(number));
  }
  ui::Div tile = ui::div()
                     .id(guide.id)
                     .flex_col()
                     .rounded(12)
                     .bg(colors.card)
                     .overflow_hidden()
                     .shadow(card_shadows(colors.dark))
                     .hover([shadows = hovered_card_shadows(colors.dark)](ui::StyleRefinement s) {
                       return std::move(s).shadow(shadows);
                     })
                     .child(picture_box(ui::part_id(guide.id, "picture"), panel.guide_picture(guide), std::nullopt, 0, colors))
                     .child(ui::div()
                                .flex_col()
                                .p(14)
                                .gap(6)
                                .child(ui::div()
                                           .flex_row()
                                           .items_start()
                                           .gap(8)
                                           .child(std::move(badge))
                                           .child(styled(ui::div().flex_1().min_w(0), ui::TextRole::STRONG, colors.text)
                                                      .child(guide.title)))
                                .child(styled(ui::div(), ui::TextRole::CAPTION, colors.muted).child(guide.summary))
                                .child(meta_row(guide, false, colors)));
  return guide_link(std::move(tile), guide, self, cx);
}

// Fills the grid row by row and moves the cells out of the vector it was given. Five cells in two
// columns make three rows, the last with one card and one empty cell; no cells make an empty grid.
ui::Div card_grid(std::vector<ui::AnyElement> cells, int columns, float gap) {
  // A count below one is treated as one: a step of zero would keep the outer loop from ending, and
  // a negative count would turn into a huge unsigned one.
  const std::size_t per_row = columns < 1 ? 1 : static_cast<std::size_t>(columns);
  ui::Div grid = ui::div().flex_col().w_full().gap(gap);
  for (std::size_t start = 0; start < cells.size(); start += per_row) {
    ui::Div row = ui::div().flex_row().w_full().items_start().gap(gap);
    for (std::size_t i = start; i < start + per_row; ++i) {
      ui::Div cell = ui::div().flex_1().min_w(0);
      // Missing cells are still added as empty boxes that take their share of the width, so the
      // cards in a short last row do not stretch.
      if (i < cells.size()) cell = std::move(cell).child(std::move(cells[i]));
      row = std::move(row).child(std::move(cell));
    }
    grid = std::move(grid).child(std::move(row));
  }
  return grid;
}

}  // namespace shell::learn
