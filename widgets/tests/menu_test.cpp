/*
 * Checks the menu widget's sizes, colours, clicks and accessible names in a light and a dark
 * window. MenuFixture::show draws a Menu in a padded room, and the entries get their handlers from
 * record, which notes a name in ran when an entry is chosen. The tests find rows and their parts
 * by id, such as "long" and "long.label", and compare bounds, styles and single pixels with the
 * harness's palette. The last test draws a Trigger alone, without the fixture's room.
 */
#include "widgets/menu.h"

#include "ui/input/accessibility.h"
#include "ui/test/input.h"
#include "widgets/tests/nodes.h"
#include "widgets/tests/pixels.h"
#include "widgets/testing/widget_harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace ui::components::menu {
namespace {

using namespace std::chrono_literals;

// The parameter picks the appearance: false is light, true is dark.
struct MenuFixture : ::testing::TestWithParam<bool> {
  test::WidgetHarness h{GetParam()};
  std::vector<std::string> ran;

  MenuHandler record(std::string name) {
    // The name is copied into the handler because the handler runs long after record has returned.
    return menu_handler([this, name](ViewContext&) { ran.push_back(name); });
  }
  // Takes a function rather than a finished list, so that each render builds its entries anew.
  // What such a function captures by reference must live as long as the harness may render, which
  // the tests' own locals do within the test body.
  void show(std::function<std::vector<MenuItem>()> items) {
    h.render([items](ViewContext& cx) {
      // Starting the row's children at the top keeps the wrapper from being stretched to the
      // room's height, so an empty menu can measure 0. The wrapper is also as wide as its menu,
      // which is what width() relies on.
      return div().id("room").size_full().bg(theme_colors(cx).popover_background).p(20).flex_row().items_start().child(div().id("menu").child(Menu{items()})).into_any_element();
    }, {600, 400});
  }
  float width() { return h.bounds("menu").size.width; }
};

TEST_P(MenuFixture, AnEmptyMenuIsAnEmptyColumnTwoHundredWide) {
  show([] { return std::vector<MenuItem>{}; });
  EXPECT_EQ(width(), 200);
  EXPECT_EQ(h.bounds("menu").size.height, 0);
}

TEST_P(MenuFixture, ALongLabelWidensToThreeHundredSixtyThenIsCut) {
  // 120 wide letters need far more than the 360 px a menu may take, so this row reaches the limit
  // and its label is cut.
  const std::string long_label(120, 'W');
  show([&] {
    return std::vector<MenuItem>{MenuEntry("long", long_label, record("long")).with_icon("scissors").with_shortcut("cmd-shift-e"),
                                 MenuEntry("short", "Cut", record("short"))};
  });
  EXPECT_EQ(width(), 360);
  EXPECT_EQ(h.bounds("long").size.width, 360);
  const Bounds label = h.bounds("long.label");
  const Bounds row = h.bounds("long");
  EXPECT_EQ(label.origin.x - row.origin.x, 8 + 16 + 10);  // padding, the icon slot, the gap
  EXPECT_GT(h.bounds("long.shortcut").size.width, 20);
  test::mouse_move(h, test::middle(label));
  // Time has to pass with the pointer at rest before the tooltip appears.
  h.advance(600ms);
  EXPECT_EQ(h.text("long.label.tooltip-title"), long_label);  // cut, so it offers itself whole
}

TEST_P(MenuFixture, LabelsLineUpWithAndWithoutIconsAndRowsAreThirtyTwoHigh) {
  show([&] {
    return std::vector<MenuItem>{MenuEntry("with", "Cut", record("with")).with_icon("scissors"),
                                 MenuEntry("without", "Paste", record("without"))};
  });
  // The entry without an icon keeps the empty icon slot, or its label would start further left.
  EXPECT_EQ(h.bounds("with.label").origin.x, h.bounds("without.label").origin.x);
  EXPECT_EQ(h.bounds("with").size.height, 32);
  // Rows touch: the second starts exactly one row height below the first.
  EXPECT_EQ(h.bounds("without").origin.y - h.bounds("with").origin.y, 32);
  EXPECT_EQ(h.find("without.shortcut"), nullptr);
}

TEST_P(MenuFixture, SeparatorsTakeNinePixelsEach) {
  show([&] {
    return std::vector<MenuItem>{MenuEntry("a", "A", record("a")), MenuSeparator{}, MenuSeparator{},
                                 MenuEntry("b", "B", record("b"))};
  });
  // The distance from the bottom of A to the top of B is two separators of 9 px; neighbouring
  // separators are not merged here.
  EXPECT_EQ(h.bounds("b").origin.y - (h.bounds("a").origin.y + 32), 18);
  const Bounds line = h.bounds(ElementId("separator", 1).text());
  EXPECT_EQ(line.size.height, 1);
  EXPECT_EQ(line.size.width, 200);
  // The border colour may be translucent, so it is laid over the bare background first. That is
  // sampled at (5, 5), inside the room's 20 px of padding.
  EXPECT_PIXEL_NEAR(h.pixel(static_cast<int>(line.origin.x + 100), static_cast<int>(line.origin.y)),
                    test::over(h.palette().border, h.pixel(5, 5)));
}

TEST_P(MenuFixture, ClicksRunTheHandlerAndDisabledEntriesAreInert) {
  show([&] {
    return std::vector<MenuItem>{MenuEntry("copy", "Copy", record("copy")),
                                 MenuEntry("delete", "Delete", record("delete")).with_danger(true).with_disabled(true),
                                 MenuEntry("remove", "Remove", record("remove")).with_danger(true).with_icon("x")};
  });
  const UiPalette& p = h.palette();
  test::click(h, "copy");
  test::click(h, "delete");
  test::click(h, "remove");
  // The click on the disabled entry leaves no trace between the other two.
  EXPECT_EQ(ran, (std::vector<std::string>{"copy", "remove"}));

  EXPECT_EQ(h.style("delete")->box.opacity, 0.4f);
  EXPECT_EQ(h.style("delete")->text.color, p.danger);
  EXPECT_EQ(h.style("remove")->text.color, p.danger);
  EXPECT_EQ(h.style("copy")->text.color, p.text);
  EXPECT_EQ(h.style("copy")->box.opacity, 1.0f);

  // Taken while the pointer still rests on "remove", so this is the row without hover. The point
  // is 2 px from the left edge, inside the 8 px padding, where no icon or label can colour it.
  const test::Pixel rest = h.pixel_at("copy", 2, 16);
  test::mouse_move(h, test::centre(h, "copy"));
  EXPECT_PIXEL_NEAR(h.pixel_at("copy", 2, 16), test::over(p.hover_background, rest));
  test::mouse_move(h, test::centre(h, "delete"));
  EXPECT_PIXEL_NEAR(h.pixel_at("delete", 2, 16), rest);  // no hover colour when disabled
}

TEST_P(MenuFixture, EntriesAreMenuItemsNamedByTheirLabel) {
  show([&] {
    return std::vector<MenuItem>{MenuEntry("copy", "Copy", record("copy")), MenuSeparator{},
                                 MenuEntry("off", "Off", record("off")).with_disabled(true)};
  });
  std::vector<std::pair<std::string, bool>> items;
  for (const AccessibleElement& e : accessible_elements(h.window())) {
    // Nothing but menu items may be accessible in the window, so a separator that showed up would
    // fail here.
    ASSERT_EQ(e.accessibility.role, AccessibleRole::MenuItem);
    items.emplace_back(e.accessibility.name, e.accessibility.disabled);
  }
  EXPECT_EQ(items, (std::vector<std::pair<std::string, bool>>{{"Copy", false}, {"Off", true}}));
}

TEST_P(MenuFixture, ATriggerDrawsItsChildTheSameOpenOrClosed) {
  for (bool open : {false, true}) {
    h.render([open](ViewContext&) {
      return div().p(10).child(Trigger(div().id("chip").size(30).bg(rgb(0x336699)).into_any_element()).open(open)).into_any_element();
    }, {100, 100});
    // The child sits right at the 10 px padding in both states, so the trigger adds no size or
    // offset of its own.
    EXPECT_EQ(h.bounds("chip"), (Bounds{{10, 10}, {30, 30}}));
    EXPECT_PIXEL_NEAR(h.pixel(20, 20), test::opaque(rgb(0x336699)));
  }
}

INSTANTIATE_TEST_SUITE_P(Appearances, MenuFixture, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });

}  // namespace
}  // namespace ui::components::menu
