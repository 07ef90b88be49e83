// Overlays opened at the window's bottom right corner, where a panel hanging from its opener
// would reach past the window, are drawn inside it.

#include "ui/kit/menu.h"
#include "ui/kit/popover.h"
#include "ui/kit/tooltip.h"
#include "ui/test/harness.h"
#include "ui/test/input.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

namespace ui::kit {
namespace {

using namespace std::chrono_literals;

// The 40 px opener sits at x 460 to 500 and y 260 to 300. A panel 240 px wide starting at its left
// edge would reach x 700, well past the window.
constexpr Size kWindow{500, 300};

// The long first label makes the menu wider than its opener. The handlers can be null because no
// test here chooses an item.
std::vector<MenuItem> items(ViewContext&) {
  return {MenuItem::with_handler("Show the recording in the Finder", nullptr), MenuItem::with_handler("Remove from list", nullptr)};
}

// One kind of overlay: how its opener is built, the input that opens it, and the id under which
// its panel is found in the frame.
struct PlacementCase {
  std::string name;
  std::function<AnyElement(ViewContext&)> opener;  // an element 40 px square named "opener"
  std::function<void(test::Harness&)> open;
  std::string panel;
};

// GoogleTest finds this by argument type and prints the case's name in place of its raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }

std::vector<PlacementCase> placement_cases() {
  return {
      {"popover",
       [](ViewContext& cx) {
         return popover(
                    "opener", div().size(40),
                    [](const PopoverHandle&, ViewContext&) { return div().w(240).h(200).into_any_element(); }, cx)
             .into_any_element();
       },
       [](test::Harness& h) { test::click(h, "opener.trigger"); }, "opener.panel"},
      {"dropdown_menu", [](ViewContext& cx) { return dropdown_menu("opener", div().size(40), items, cx).into_any_element(); },
       [](test::Harness& h) { test::click(h, "opener.trigger"); }, "opener.panel"},
      {"context_menu", [](ViewContext& cx) { return context_menu("opener", div().size(40), items, cx).into_any_element(); },
       [](test::Harness& h) {
         // The opener's centre is (480, 280), only 20 px from both window edges, so a menu opened
         // at the pointer has no room to the right or below.
         const Point at = test::centre(h, "opener");
         test::mouse_down(h, at, MouseButton::Right);
         test::mouse_up(h, at, MouseButton::Right);
       },
       "opener.panel"},
      {"tooltip",
       [](ViewContext& cx) {
         return with_tooltip("opener", div().id("opener").size(40),
                             [](const ElementId& owner, ViewContext& c) {
                               return plain_tooltip(owner, "Shows the recording in the Finder", nullptr, c);
                             },
                             cx)
             .into_any_element();
       },
       [](test::Harness& h) {
         // A tooltip waits for the pointer to rest, so the harness clock is moved on past that
         // wait.
         test::mouse_move(h, test::centre(h, "opener"));
         h.advance(600ms);
       },
       "opener.tooltip"},
  };
}

// GoogleTest makes a new fixture for every case, so each overlay opens in an app of its own.
struct OverlayPlacement : ::testing::TestWithParam<PlacementCase> {
  test::Harness h;
};

// Every frame that draws the panel, its first included, draws it inside the window.
TEST_P(OverlayPlacement, APanelOpenedAtTheBottomRightCornerStaysInsideTheWindow) {
  std::vector<Bounds> drawn;
  const std::string panel_id = GetParam().panel;
  h.render([&](ViewContext& cx) {
    // Reads the frame being drawn, before it is shown.
    const auto probe = [&](Bounds, ViewContext& c) {
      if (const FrameNode* panel = c.window().frame()->find(panel_id)) drawn.push_back(panel->bounds);
    };
    return div()
        .size_full()
        .flex_col()
        .justify_end()
        .items_end()
        .child(canvas(probe, [](Bounds, Painter&, ViewContext&) {}).absolute().size(1))
        .child(GetParam().opener(cx))
        .into_any_element();
  }, kWindow);
  GetParam().open(h);
  ASSERT_NE(h.find(panel_id), nullptr) << "the overlay did not open";
  // With no frame recorded the loop below would check nothing and the test would pass.
  ASSERT_FALSE(drawn.empty());
  for (std::size_t frame = 0; frame < drawn.size(); ++frame) {
    const Bounds& b = drawn[frame];
    // The panel keeps kPanelWindowEdge clear of all four window edges; half a pixel is allowed for
    // rounding.
    EXPECT_GE(b.left(), kPanelWindowEdge - 0.5f) << "frame " << frame;
    EXPECT_GE(b.top(), kPanelWindowEdge - 0.5f) << "frame " << frame;
    EXPECT_LE(b.right(), kWindow.width - kPanelWindowEdge + 0.5f) << "frame " << frame;
    EXPECT_LE(b.bottom(), kWindow.height - kPanelWindowEdge + 0.5f) << "frame " << frame;
  }
  // The opener's left edge is at 500 - 40 = 460. A panel that starts left of it has been moved,
  // not just cut short at the window's edge.
  EXPECT_LT(drawn.back().left(), kWindow.width - 40) << "the panel did not move back";
}

// What lies inside a panel moves with it, and the pointer finds it where it is drawn.
TEST(OverlayPlacementInside, ThePanelsContentMovesWithItAndIsHitThere) {
  test::Harness h;
  int chosen = 0;
  h.render([&](ViewContext& cx) {
    return div()
        .size_full()
        .flex_col()
        .justify_end()
        .items_end()
        .child(popover(
            "opener", div().size(40),
            [&](const PopoverHandle&, ViewContext&) {
              // The inner box takes y 150 to 180 of the 200 px panel. Hung from the opener without
              // being moved, it would lie below the window and no click could reach it.
              return div()
                  .w(240)
                  .h(200)
                  .child(div().id("inside").mt(150).h(30).on_click([&](const ClickEvent&, EventContext&) { ++chosen; }))
                  .into_any_element();
            },
            cx))
        .into_any_element();
  }, kWindow);
  test::click(h, "opener.trigger");
  const Bounds panel = h.bounds("opener.panel");
  const Bounds inside = h.bounds("inside");
  EXPECT_LE(panel.bottom(), kWindow.height - kPanelWindowEdge + 0.5f);
  EXPECT_GE(inside.top(), panel.top());
  EXPECT_LE(inside.bottom(), panel.bottom());
  // The count rises only if hit testing uses the moved position, the same one that the frame
  // reports.
  test::click(h, "inside");
  EXPECT_EQ(chosen, 1);
}

// The case name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Overlays, OverlayPlacement, ::testing::ValuesIn(placement_cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace ui::kit
