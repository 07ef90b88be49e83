/*
 * Checks the tab row at two levels: fit_panel_tabs as a plain function on widths, and the drawn
 * PanelTabs in a harness window, once per appearance. The fixture holds the row's inputs as
 * fields, which the render callback reads again at each draw. The callback only records the
 * indices asked for and never changes the selection, so a test that wants a new selection sets the
 * field and redraws.
 */
#include "widgets/panel_tabs.h"

#include "ui/input/accessibility.h"
#include "ui/kit/root.h"
#include "ui/test/input.h"
#include "widgets/tests/nodes.h"
#include "widgets/tests/pixels.h"
#include "widgets/testing/widget_harness.h"

#include <gtest/gtest.h>

namespace ui::components::tabs {
namespace {

TEST(FitPanelTabs, FoldsFromTheEndAndKeepsTheSelectedTab) {
  struct Case {
    std::vector<float> widths;
    float more;
    std::optional<float> room;
    std::size_t selected;
    std::vector<bool> visible;
  };
  // Tabs are 4 apart, so 60, 70 and 80 need 218 in total. When that does not fit, room is kept for
  // "More" at its width plus 22, so 50 takes 72, and tabs are dropped from the end. At 217.4 the
  // total misses even with the half pixel, but 60 + 4 + 70 + 72 = 206 fits, which leaves two tabs.
  // The selected tab stays even where it alone is too wide; an index past the end keeps none.
  const Case cases[] = {
      {{60, 70, 80}, 50, 200, 0, {true, false, false}},
      {{60, 70, 80}, 50, 200, 1, {false, true, false}},   // 70 + 72 fits, 60 + 4 + 70 + 72 does not
      {{60, 70, 80}, 50, 200, 2, {false, false, true}},
      {{60, 70, 80}, 50, 218, 2, {true, true, true}},     // exactly the total
      {{60, 70, 80}, 50, 217.5f, 2, {true, true, true}},  // the half-pixel allowance
      {{60, 70, 80}, 50, 217.4f, 0, {true, true, false}},
      {{60, 70, 80}, 50, std::nullopt, 1, {true, true, true}},
      {{60, 70, 80}, 50, 10, 9, {false, false, false}},   // none selected, none forced in
      {{500}, 50, 200, 0, {true}},
      {{}, 50, 200, 0, {}},
      {{60, 70, 80}, 80, 200, 0, {true, false, false}},   // a wider "More": 60 + 102 still fits
      {{60, 70, 80}, 120, 200, 0, {true, false, false}},  // no room for any, the selected one stays
      {{60, 70, 80}, 120, 200, 3, {false, false, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fit_panel_tabs(c.widths, c.more, c.room, c.selected), c.visible)
        << c.widths.size() << " tabs, room " << c.room.value_or(-1) << ", selected " << c.selected;
  }
}

struct PanelTabsFixture : ::testing::TestWithParam<bool> {
  test::WidgetHarness h{GetParam()};
  std::vector<std::string> labels{"Fixes", "Effects", "Markers", "Analysis", "Mixer", "Loudness"};
  std::size_t selected = 0;
  float width = 600;
  // Indices passed to on_change, in order. Tests clear it between phases.
  std::vector<std::size_t> asked;

  // Set labels, selected and width before this call; later changes need redraw().
  void show() {
    h.render([this](ViewContext&) {
      PanelTabs row("right-tabs");
      row.tabs = labels;
      row.selected = selected;
      row.on_change = [this](std::size_t i, ViewContext&) { asked.push_back(i); };
      return kit::root().items_start().child(div().w(width).child(std::move(row))).into_any_element();
    }, {700, 400});
  }
  // Writing to a field schedules no draw by itself, so the windows are refreshed and the pending
  // work is run before anything is read.
  void redraw() {
    h.app().refresh_windows();
    h.run_until_idle();
  }
  // Names of the elements with the Tab role, in order. The "More" trigger has that role too, so a
  // folded row lists it last.
  std::vector<std::string> shown() {
    std::vector<std::string> names;
    for (const AccessibleElement& e : accessible_elements(h.window())) {
      if (e.accessibility.role == AccessibleRole::Tab) names.push_back(e.accessibility.name);
    }
    return names;
  }
};

TEST_P(PanelTabsFixture, AllFitInAWideRowAndTheRowIsATabList) {
  selected = 1;
  show();
  EXPECT_EQ(shown(), labels);
  EXPECT_EQ(h.find("more"), nullptr);
  const std::vector<AccessibleElement> seen = accessible_elements(h.window());
  // The list itself comes first, so tab i is at seen[i + 1]; the selected tab 1 is seen[2].
  EXPECT_EQ(seen[0].accessibility.role, AccessibleRole::TabList);
  EXPECT_FALSE(seen[1].accessibility.selected);
  EXPECT_TRUE(seen[2].accessibility.selected);
  const UiPalette& p = h.palette();
  EXPECT_EQ(h.bounds("1").size.height, 36);
  EXPECT_EQ(h.text("1.label"), "Effects");  // named from its tab, as every inner part
  EXPECT_EQ(h.bounds("right-tabs").size.height, 36 + 8 + 1);
  const Bounds chosen = h.bounds("1");
  // Samples the middle of the selected tab's last pixel row, which is painted in the text colour.
  // The next check shows that an unselected tab has no fill of its own.
  EXPECT_PIXEL_NEAR(h.pixel(static_cast<int>(chosen.left() + chosen.size.width / 2), static_cast<int>(chosen.bottom() - 1)),
                    test::over(p.text, test::opaque(p.panel_background)));
  EXPECT_PIXEL_NEAR(h.pixel_at("0", 2, 4), test::opaque(p.panel_background));
  EXPECT_EQ(h.style("1")->text.color, p.text);
  EXPECT_EQ(h.style("0")->text.color, p.secondary_text);
}

TEST_P(PanelTabsFixture, ANarrowRowFoldsIntoMoreAndKeepsTheSelectedTab) {
  width = 260;
  selected = 4;
  show();
  const std::vector<std::string> row = shown();
  ASSERT_GE(row.size(), 2u);
  EXPECT_EQ(row.back(), "More");
  EXPECT_NE(std::find(row.begin(), row.end(), "Mixer"), row.end());
  // At most six names, one of them "More", so at least one of the six labels was folded.
  EXPECT_LT(row.size(), labels.size() + 1);
  EXPECT_LE(h.bounds("more").right(), 260);

  test::click(h, "more");
  // Menu entries carry the tab's own index in their id. Loudness is tab 5 and comes after the
  // selected Mixer, so it is folded. The assertion stops the test before it clicks an entry that
  // does not exist.
  ASSERT_NE(h.find("right-tabs-more: 5"), nullptr);
  EXPECT_EQ(h.find("right-tabs-more: 4"), nullptr);  // the selected tab is never folded
  test::click(h, "right-tabs-more: 5");
  EXPECT_EQ(asked, std::vector<std::size_t>{5});    // its index in the tabs, not in the menu
  EXPECT_EQ(h.find("right-tabs-more: 5"), nullptr);  // closed first
}

TEST_P(PanelTabsFixture, TheMoreTriggerFollowsTheLanguage) {
  width = 260;
  show();
  // Measured before the language changes. The width must follow the new label, because the fitting
  // reserves room for it.
  const float english = h.bounds("more").size.width;
  h.set_language(l10n::Language::de);
  redraw();
  EXPECT_EQ(h.text("more"), "Mehr");
  EXPECT_NE(h.bounds("more").size.width, english);
}

TEST_P(PanelTabsFixture, KeysMoveWithinTheTabsAndAPressSelects) {
  selected = 0;
  show();
  test::press(h, "tab");
  ASSERT_EQ(test::focused_id(h), "right-tabs");
  EXPECT_FALSE(test::press(h, "left"));
  EXPECT_FALSE(test::press(h, "home"));
  EXPECT_TRUE(test::press(h, "right"));
  EXPECT_TRUE(test::press(h, "end"));
  EXPECT_TRUE(test::press(h, "down"));
  // Right, end and down all start from tab 0, because the selection is never updated: right and
  // down both ask for 1, end for 5. Left and home had nowhere to go and asked for nothing.
  EXPECT_EQ(asked, (std::vector<std::size_t>{1, 5, 1}));
  selected = 5;
  asked.clear();
  redraw();
  EXPECT_FALSE(test::press(h, "right"));
  EXPECT_TRUE(test::press(h, "up"));
  EXPECT_EQ(asked, std::vector<std::size_t>{4});
  asked.clear();
  // No release follows: pressing the button is enough to select.
  test::mouse_down(h, test::centre(h, "2"));
  EXPECT_EQ(asked, std::vector<std::size_t>{2});
  EXPECT_EQ(test::focused_id(h), "right-tabs");  // the press moves no focus
}

TEST_P(PanelTabsFixture, NoTabsDrawTheRowAlone) {
  labels.clear();
  width = 100;
  show();
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(h.find("more"), nullptr);
  // The row keeps the width of its parent even with nothing in it.
  EXPECT_EQ(h.bounds("right-tabs").size.width, 100);
}

// The parameter goes to the harness: false runs the light appearance, true the dark one.
INSTANTIATE_TEST_SUITE_P(Appearances, PanelTabsFixture, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });

}  // namespace
}  // namespace ui::components::tabs
