/*
 * Opens the about dialog in a widget harness over plain content and checks its texts, type sizes,
 * width and layout, then its translation. The language changes while the dialog is open, so the
 * last check needs the dialog to redraw its text without being reopened.
 */
#include "shell/settings/about_dialog.h"

#include <gtest/gtest.h>

#include "texts/language.h"
#include "ui/element_id.h"
#include "ui/kit/layers.h"
#include "widgets/testing/widget_harness.h"

namespace shell::settings {
namespace {

TEST(AboutDialog, NamesTheAppAndItsVersionIn320PixelsInTheCurrentLanguage) {
  ui::test::WidgetHarness h;
  h.render([](ui::ViewContext&) { return ui::div().id("content").size_full().into_any_element(); }, {760, 540});
  open_about_dialog(h.window(), "Orvandel");
  h.run_until_idle();
  ASSERT_TRUE(ui::kit::has_open_dialog(h.window()));
  EXPECT_EQ(h.text("about-name"), "Orvandel");
  EXPECT_EQ(h.text("about-version"), "Version 1.2.1");
  // The width is measured on the panel part of the first dialog layer, index 0.
  EXPECT_EQ(h.bounds(ui::part_id(ui::ElementId("dialog", 0), "panel").text()).size.width, kAboutDialogWidth);
  EXPECT_EQ(h.style("about-name")->text.weight, 600);
  EXPECT_EQ(h.style("about-name")->text.size, 17);
  EXPECT_EQ(h.style("about-version")->text.size, 12);
  // Bounds are in window coordinates, so positions inside the dialog are taken as differences from
  // its origin.
  const ui::Bounds name = h.bounds("about-name");
  const ui::Bounds dialog = h.bounds("about-dialog");
  // The logo's square stands above the name, centred with it.
  EXPECT_GE(name.origin.y - dialog.origin.y, kAboutLogoSize);
  EXPECT_NEAR(name.origin.x + name.size.width / 2, dialog.origin.x + dialog.size.width / 2, 1);

  h.set_language(l10n::Language::es);
  EXPECT_EQ(h.text("about-version"), "Versi\u00f3n 1.2.1");
}

}  // namespace
}  // namespace shell::settings
