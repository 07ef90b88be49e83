/*
 * Draws a shortcut chip as a box 18 px high, and measures such a box without drawing it so that a
 * menu can choose its width first. render and chip_width share the padding, the weight and the
 * caption role; a change to one of these in only one of them makes measured and drawn widths
 * differ.
 */
#include "widgets/kbd.h"

#include "texts/lookup.h"
#include "ui/keymap/keystroke_glyphs.h"
#include "widgets/appearance.h"
#include "widgets/text_role.h"

namespace ui::components::kbd {
namespace {

constexpr float kPadding = 5;
constexpr float kWeight = 500;

::kbd::KeyNames language_key_names() {
  const l10n::WidgetTexts& texts = l10n::texts<l10n::WidgetTexts>();
  return {.ctrl = texts.key_ctrl, .shift = texts.key_shift, .alt = texts.key_alt, .meta = texts.key_meta,
          .space = texts.key_space, .tab = texts.key_tab, .escape = texts.key_escape, .home = texts.key_home,
          .end = texts.key_end};
}

}  // namespace

Div Kbd::render(ViewContext& cx) const {
  const UiPalette& palette = theme_colors(cx);
  // A tint serves twice: weakened to 0.2 opacity as the fill, and as given for the text.
  const Hsla fill = color ? color->opacity(0.2f) : palette.subtle_fill;
  return apply_text_role(div().flex_shrink_0().h(18).px(kPadding).rounded(4).flex_row().items_center().bg(fill),
                         TextRole::CAPTION)
      .line_height(18)
      .font_weight(kWeight)
      .text_color(color.value_or(palette.secondary_text))
      .child(text);
}

float chip_width(std::string_view text, const Window& window) {
  return measure_text_width(text, window, TextRole::CAPTION.size, kWeight, kPadding);
}

// Hands over the function and not its result, so the words can be looked up again after the
// language changes.
void use_language_key_names() { ::kbd::set_key_names_source(language_key_names); }

}  // namespace ui::components::kbd
