/*
 * Draws one row of badge, name and optional detail from the record's fields alone, with no
 * listeners and no state. The name is the part that gives way when room is short, up to its fixed
 * maximum width.
 */
#include "widgets/chrome/doc_title.h"

#include "widgets/appearance.h"
#include "widgets/fit_label.h"
#include "widgets/text_role.h"

namespace ui::chrome {

Div DocTitle::render(ViewContext& cx) const {
  const UiPalette& palette = theme_colors(cx);
  // The badge's icon is white in both appearances.
  const Hsla white = hsla(0, 0, 1, 1);
  // The zero minimum width lets the row shrink inside its parent; the badge refuses to shrink and
  // so stays square.
  Div row = div()
                .flex_row()
                .items_center()
                .gap(8)
                .ml(4)
                .min_w(0)
                .child(div()
                           .size(kDocTitleBadge)
                           .flex_shrink_0()
                           .rounded(4)
                           .bg(badge_colour)
                           .flex()
                           .items_center()
                           .justify_center()
                           .text_color(white)
                           .child(svg(icon.path()).size(kDocTitleIcon)))
                .child(fit::FitLabel("doc-title", title,
                                     apply_text_role(div(), TextRole::STRONG).text_color(palette.text).max_w(kDocTitleMaxWidth))
                           .into_any_element());
  // The detail keeps its full width.
  if (detail) {
    row = std::move(row).child(apply_text_role(div(), TextRole::CAPTION).flex_shrink_0().text_color(palette.secondary_text).child(*detail));
  }
  return row;
}

}  // namespace ui::chrome
