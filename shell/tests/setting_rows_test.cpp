/*
 * Lays out single setting rows in a harness window and measures them: a control keeps its width
 * and its distance from the card's edge however long the title is, and a row without a control
 * fills the width with its label.
 */
#include "shell/settings/setting_rows.h"

#include <gtest/gtest.h>

#include <string>

#include "widgets/testing/widget_harness.h"

namespace shell::settings {
namespace {

TEST(SettingRow, ALongTitleNeverPushesTheControlOutOfTheRow) {
  ui::test::WidgetHarness h;
  // Without a space there is nowhere to break between words, so this title would need far more
  // than the card's 300 pixels. The control still keeps its 120 and ends 16 or more before the
  // right edge, at 284 or less counted from the card's left.
  const std::string title(400, 'w');
  h.render([&](ui::ViewContext& cx) {
    return ui::div()
        .id("card")
        .w(300)
        .child(setting_row(title, "A description", ui::div().id("control").w(120).h(20).into_any_element(), cx))
        .into_any_element();
  }, {400, 300});
  const ui::Bounds card = h.bounds("card");
  const ui::Bounds control = h.bounds("control");
  EXPECT_EQ(control.size.width, 120);
  EXPECT_LE(control.origin.x + control.size.width, card.origin.x + card.size.width - 16);
}

TEST(SettingRow, ARowWithoutAControlIsItsLabelAlone) {
  ui::test::WidgetHarness h;
  h.render([](ui::ViewContext& cx) {
    return ui::div()
        .id("card")
        .w(300)
        .child(ui::div().id("row").child(setting_row("Waiting for an assistant", std::nullopt, std::nullopt, cx)))
        .into_any_element();
  }, {400, 300});
  EXPECT_EQ(h.text("row"), "Waiting for an assistant");
  EXPECT_EQ(h.bounds("row").size.width, 300);
}

}  // namespace
}  // namespace shell::settings
