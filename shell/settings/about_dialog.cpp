/*
 * Builds the About dialog as one centred column of logo, name and version, and opens it through
 * the kit's dialog layer. The version line comes from the About page's version_label, so both
 * places word it alike.
 */
#include "shell/settings/about_dialog.h"

#include "shell/settings/about_page.h"
#include "texts/lookup.h"
#include "ui/kit/layers.h"
#include "ui/kit/theme.h"
#include "widgets/logo/brand_logo.h"

namespace shell::settings {

using ui::kit::theme_color;
using ui::kit::ThemeColor;

ui::AnyElement about_dialog_content(const std::string& display_name, ui::ViewContext& cx) {
  ui::App& app = cx.app();
  return ui::div()
      .id("about-dialog")
      .flex_col()
      .items_center()
      .gap(6)
      .p(8)
      .child(ui::logo::BrandLogo{kAboutLogoSize})
      .child(ui::div()
                 .id("about-name")
                 .text_size(17)
                 .font_weight(600)
                 .text_color(theme_color(app, ThemeColor::Foreground))
                 .child(display_name))
      .child(ui::div()
                 .id("about-version")
                 .text_size(12)
                 .text_color(theme_color(app, ThemeColor::MutedForeground))
                 .child(version_label(l10n::texts<l10n::ShellTexts>())))
      .into_any_element();
}

void open_about_dialog(ui::Window& window, std::string display_name) {
  // The lambda owns its copy of the name, because the kit calls it to build the content and cannot
  // rely on the caller's string. The texts are looked up inside about_dialog_content, so each call
  // picks up the language then in force.
  ui::kit::open_dialog(
      window, [display_name = std::move(display_name)](ui::ViewContext& cx) { return about_dialog_content(display_name, cx); },
      ui::kit::DialogOptions{.width = kAboutDialogWidth, .may_dismiss = {}, .on_close = {}});
}

}  // namespace shell::settings
