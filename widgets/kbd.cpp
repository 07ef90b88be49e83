#include "widgets/kbd.h"

#include "widgets/appearance.h"
#include "widgets/text_role.h"

namespace ui::components::kbd {

Div Kbd::render(ViewContext& cx) const {
  const UiPalette& palette = theme_colors(cx);
  const Hsla fill = color ? color->opacity(0.2f) : palette.subtle_fill;
  return apply_text_role(div().flex_shrink_0().h(18).px(5).rounded(4).flex_row().items_center().bg(fill),
                         TextRole::CAPTION)
      .line_height(18)
      .font_weight(500)
      .text_color(color.value_or(palette.secondary_text))
      .child(text);
}

}  // namespace ui::components::kbd
