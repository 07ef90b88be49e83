/*
 * Assembles the settings pages' frame from plain flex elements: a label column goes into a row
 * beside its control, and finished rows go into a bordered group. Colours are read from the theme
 * during the build, so a theme change shows once the elements are built again.
 */
#include "shell/settings/settings_layout.h"

#include "ui/kit/theme.h"

namespace shell::settings {

using ui::kit::theme_color;
using ui::kit::ThemeColor;

ui::Div label_column(std::string title, std::optional<std::string> description, float min_width, ui::ViewContext& cx) {
  ui::App& app = cx.app();
  // A zero basis with grow 1 makes the column's width come from the room left over rather than
  // from its text, so a long description wraps instead of pushing the control away; `min_width` is
  // the floor.
  ui::Div text = ui::div()
                     .flex_col()
                     .flex_grow(1)
                     .flex_shrink(1)
                     .flex_basis(ui::Length::px(0))
                     .min_w(min_width)
                     .gap(2)
                     .child(ui::div()
                                .text_size(13)
                                .font_weight(500)
                                .text_color(theme_color(app, ThemeColor::Foreground))
                                .child(std::move(title)));
  if (description) {
    text = std::move(text).child(ui::div()
                                     .text_size(12)
                                     .line_height(16)
                                     .text_color(theme_color(app, ThemeColor::MutedForeground))
                                     .child(std::move(*description)));
  }
  return text;
}

ui::Div settings_row(ui::ViewContext& cx, std::string title, std::optional<std::string> description,
                     ui::AnyElement control) {
  ui::Div text = label_column(std::move(title), std::move(description), 180, cx);
  return ui::div()
      .flex_row()
      .items_center()
      .py(12)
      .px(16)
      .gap_x(20)
      .gap_y(8)
      .child(std::move(text))
      .child(std::move(control));
}

ui::Div settings_group(ui::ViewContext& cx, std::vector<ui::AnyElement> rows) {
  const ui::Hsla border = theme_color(cx.app(), ThemeColor::Border);
  ui::Div group = ui::div()
                      .flex_col()
                      .rounded(12)
                      .border(1)
                      .border_color(border)
                      .bg(theme_color(cx.app(), ThemeColor::MutedBackground));
  // The divider belongs to the row above it, and the last row goes in bare because the group's own
  // border closes it. Three rows give two lines, a single row none, and an empty list an empty
  // box.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i + 1 < rows.size()) {
      group = std::move(group).child(ui::div().border_b(1).border_color(border).child(std::move(rows[i])));
    } else {
      group = std::move(group).child(std::move(rows[i]));
    }
  }
  return group;
}

}  // namespace shell::settings
