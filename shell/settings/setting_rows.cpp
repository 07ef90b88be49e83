/*
 * Lays out the two kinds of rows used inside settings cards, a muted paragraph and a label with an
 * optional control; both use the same padding, so their texts line up.
 */
#include "shell/settings/setting_rows.h"

#include "shell/settings/settings_layout.h"
#include "ui/kit/theme.h"

namespace shell::settings {

using ui::kit::theme_color;
using ui::kit::ThemeColor;

ui::AnyElement section_title(std::string text, ui::ViewContext& cx) {
  return ui::div()
      .py(12)
      .px(16)
      .child(ui::div()
                 .text_size(12)
                 .line_height(17)
                 .text_color(theme_color(cx.app(), ThemeColor::MutedForeground))
                 .child(std::move(text)))
      .into_any_element();
}

ui::AnyElement setting_row(std::string title, std::optional<std::string> description,
                           std::optional<ui::AnyElement> control, ui::ViewContext& cx) {
  ui::Div row = ui::div().flex_row().items_center().py(12).px(16).gap(16).child(
      label_column(std::move(title), std::move(description), 0, cx));
  // The wrapper refuses to shrink, so a narrow card takes the space from the labels. Without a
  // control no wrapper is added.
  if (control) row = std::move(row).child(ui::div().flex_shrink_0().child(std::move(*control)));
  return std::move(row).into_any_element();
}

}  // namespace shell::settings
