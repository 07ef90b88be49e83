/*
 * Shows an empty state in a 600 px wide root, light and dark, and checks the geometry, colours and
 * input of its parts. Each test hands an EmptyState to show() and then finds the parts by ids that
 * start with "learn-empty". The action's callback raises a counter in the fixture, which tells
 * whether a click or key reached it.
 */
#include "widgets/empty_state.h"

#include "ui/kit/root.h"
#include "ui/test/input.h"
#include "widgets/testing/widget_harness.h"

#include <gtest/gtest.h>

namespace ui::components::empty {
namespace {

struct EmptyFixture : ::testing::TestWithParam<bool> {
  test::WidgetHarness h{GetParam()};
  int acted = 0;

  // The closure keeps its own copy of the state and gives each frame a fresh one, so building a
  // frame does not use it up.
  void show(EmptyState state) {
    h.render([state](ViewContext&) { return kit::root().w(600).child(EmptyState(state)).into_any_element(); }, {600, 500});
  }
};

TEST_P(EmptyFixture, TheActionButtonIsTheIdWithActionAfterIt) {
  show({"learn-empty", "No guides found", "Try another word.", EmptyAction{"Clear the search", [this](ViewContext&) { ++acted; }},
        "book-open"});
  ASSERT_TRUE(h.find("learn-empty-action"));
  EXPECT_EQ(h.text("learn-empty-action"), "Clear the search");
  EXPECT_EQ(h.bounds("learn-empty-action").size.height, 28);
  EXPECT_EQ(h.style("learn-empty-action")->box.background.color, h.palette().popover_background);
  test::click(h, "learn-empty-action");
  EXPECT_EQ(acted, 1);
  // Enter after Tab must run the same callback as the click, taking the counter from 1 to 2.
  test::press(h, "tab");
  test::press(h, "enter");
  EXPECT_EQ(acted, 2);
  // 8 between children plus the 6 px margin: 14 from the message.
  const Bounds message = h.bounds("learn-empty.message");
  EXPECT_EQ(h.bounds("learn-empty-action").origin.y, message.origin.y + message.size.height + 14);
}

TEST_P(EmptyFixture, WithoutAnActionTheMessageEndsIt) {
  show({"learn-empty", "No guides found", "Try another word.", std::nullopt, "book-open"});
  EXPECT_FALSE(h.find("learn-empty-action"));
  const Bounds column = h.bounds("learn-empty");
  const Bounds message = h.bounds("learn-empty.message");
  // Only 28 px remain below the message, so a missing action leaves neither its gap nor its margin
  // behind.
  EXPECT_EQ(column.origin.y + column.size.height, message.origin.y + message.size.height + 28);
}

TEST_P(EmptyFixture, TileTitleAndAWrappedCentredMessage) {
  const UiPalette& p = h.palette();
  show({"learn-empty", "No guides found",
        "Nothing here matches what you typed. Try a shorter word, or look through the list of every guide instead.",
        std::nullopt, "book-open"});
  EXPECT_EQ(h.bounds("learn-empty.icon").size, (Size{44, 44}));
  EXPECT_EQ(h.style("learn-empty.icon")->box.background.color, p.subtle_fill);
  EXPECT_EQ(h.style("learn-empty.icon")->text.color, p.secondary_text);
  EXPECT_EQ(h.style("learn-empty.title")->text.color, p.text);
  EXPECT_EQ(h.style("learn-empty.title")->text.size, 15);
  const Bounds message = h.bounds("learn-empty.message");
  // The long message stops at 320 px although the column has 600: it runs from x = 140 to 460,
  // which puts its middle at 300.
  EXPECT_EQ(message.size.width, 320);
  EXPECT_GT(message.size.height, 18);  // wrapped
  EXPECT_EQ(message.origin.x + message.size.width / 2, 300);  // centred in the 600 px column
  EXPECT_EQ(h.style("learn-empty.message")->text.align, TextAlign::Center);
  EXPECT_EQ(h.style("learn-empty.message")->text.color, p.secondary_text);
}

INSTANTIATE_TEST_SUITE_P(Appearances, EmptyFixture, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });

}  // namespace
}  // namespace ui::components::empty
