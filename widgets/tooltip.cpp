/*
 * Measures and draws a tooltip card. The builder from `Tip::tooltip` calls `build`, which wraps
 * the tip in a component whose callback runs `Tip::render` at draw time. `render` takes its fixed
 * width from `tip_width`, so text is measured again on each draw. Both must agree on padding, gap,
 * wording and font: the first three are shared here, but `tip_width` spells out font sizes and
 * weights while `render` uses text roles.
 */
#include "widgets/tooltip.h"

#include <algorithm>

#include "base/fill_placeholders.h"
#include "texts/lookup.h"
#include "ui/keymap/keystroke_glyphs.h"
#include "ui/type_name.h"
#include "widgets/appearance.h"
#include "widgets/kbd.h"
#include "widgets/text_role.h"

namespace ui::components::tooltip {
namespace {

// The title's room for the shortcut chip beside it: at least this, else the chip and its gap.
constexpr float kShortcutRoom = 60;
constexpr float kShortcutGap = 8;
constexpr float kHorizontalPadding = 11;
constexpr float kMaxWidth = 300;

// Serves both measuring and drawing, so the width fits the very text that is shown.
std::string also_called_line(const std::string& name) {
  return fill_placeholders(l10n::texts<l10n::WidgetTexts>().also_called, {{"name", name}});
}

// A tooltip lies inside the element it explains: it takes none of that element's text flow.
Div with_own_text_flow(Div card) {
  // Each property is set even where it looks like a default, because an unset one would come from
  // the surrounding element. Normal white space also lets text wrap once the card reaches its
  // maximum width.
  TextStyleRefinement& text = card.style().text;
  text.white_space = WhiteSpace::Normal;
  text.overflow = TextOverflow::Clip;
  text.align = TextAlign::Left;
  text.italic = false;
  return card;
}

}  // namespace

std::vector<BoxShadow> card_shadows(bool dark) {
  if (dark) return {{black().with_alpha(0.5f), {0, 6}, 20, 0}, {white().with_alpha(0.08f), {0, 0}, 0, 1}};
  return {{black().with_alpha(0.1f), {0, 4}, 16, 0}, {black().with_alpha(0.06f), {0, 0}, 0, 1}};
}

float tip_width(const Tip& tip, ViewContext& cx) {
  const Window& window = cx.window();
  float widest = measure_text_width(tip.title, window, 13, 600, 0);
  if (tip.shortcut) {
    // The chip shares the title's line, so its room is added. A 40 px chip needs 48 with the gap
    // and gets 60; an 80 px chip gets 88.
    widest += std::max(kShortcutRoom, kShortcutGap + kbd::chip_width(::kbd::format_keystroke(*tip.shortcut), window));
  }
  // Detail and other name have lines of their own, so they compete with the title row instead of
  // adding to it.
  if (tip.detail) widest = std::max(widest, measure_text_width(*tip.detail, window, 12, 400, 0));
  if (tip.also_called) widest = std::max(widest, measure_text_width(also_called_line(*tip.also_called), window, 12, 400, 0));
  // Padding counts towards the limit, leaving 278 px for text: a widest line of 100 gives 122, one
  // of 290 gives 300 and wraps.
  return std::min(widest + 2 * kHorizontalPadding, kMaxWidth);
}

Div Tip::render(const ElementId& owner, ViewContext& cx) const {
  const UiPalette& palette = theme_colors(cx);
  Div title_row = div().id(part_id(owner, "tooltip-title-row")).flex_row().items_center().gap(kShortcutGap).child(
      apply_text_role(div().id(part_id(owner, "tooltip-title")).flex_1().min_w(0), TextRole::STRONG)
          .text_color(palette.text)
          .child(title));
  if (shortcut) {
    title_row = std::move(title_row).child(
        div().id(part_id(owner, "tooltip-shortcut")).flex_shrink_0().child(kbd::Kbd{::kbd::format_keystroke(*shortcut), std::nullopt}));
  }
  Div card = with_own_text_flow(div()
                                    .id(part_id(owner, "tooltip-card"))
                                    .flex_col()
                                    .w(tip_width(*this, cx))
                                    .py(9)
                                    .px(kHorizontalPadding)
                                    .rounded(8)
                                    .bg(palette.popover_background)
                                    .shadow(card_shadows(palette.is_dark)))
                 .child(std::move(title_row));
  if (detail) {
    card = std::move(card).child(apply_text_role(div().id(part_id(owner, "tooltip-detail")).mt(3).min_w(0), TextRole::CAPTION)
                                     .text_color(palette.secondary_text)
                                     .child(*detail));
  }
  if (also_called) {
    card = std::move(card).child(apply_text_role(div().id(part_id(owner, "tooltip-also-called")).mt(4).min_w(0), TextRole::CAPTION)
                                     .text_color(palette.tertiary_text)
                                     .child(also_called_line(*also_called)));
  }
  return card;
}

AnyElement Tip::build(Tip tip, ViewContext&, ElementId owner) {
  // A component under the tip's own type path that holds the owner beside the tip.
  auto view = std::make_unique<ElementData>();
  view->kind = ElementKind::Component;
  view->type_path = type_name<Tip>();
  // The callback owns tip and owner, so it depends on neither caller's object.
  view->render = [tip = std::move(tip), owner = std::move(owner)](ViewContext& cx) { return AnyElement(tip.render(owner, cx)); };
  return AnyElement(std::move(view));
}

kit::TooltipBuilder Tip::tooltip(Tip tip) {
  // The captured tip is const here, so each call passes a copy and the builder can run again.
  return [tip = std::move(tip)](const ElementId& owner, ViewContext& cx) { return build(tip, cx, owner); };
}

}  // namespace ui::components::tooltip
