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

constexpr Size kWindow{500, 300};

std::vector<MenuItem> items(ViewContext&) {
  return {MenuItem::with_handler("Show the recording in the Finder", nullptr), MenuItem::with_handler("Remove from list", nullptr)};
}

struct PlacementCase {
  std::string name;
  std::function<AnyElement(ViewContext&)> opener;  // an element 40 px square named "opener"
  std::function<void(test::Harness&)> open;
  std::string panel;
};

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
         test::mouse_move(h, test::centre(h, "opener"));
         h.advance(600ms);
       },
       "opener.tooltip"},
  };
}

struct OverlayPlacement : ::testing::TestWithParam<PlacementCase> {
  test::Harness h;
};

TEST_P(OverlayPlacement, APanelOpenedAtTheBottomRightCornerStaysInsideTheWindow) {
  h.render([](ViewContext& cx) {
    return div().size_full().flex_col().justify_end().items_end().child(GetParam().opener(cx)).into_any_element();
  }, kWindow);
  GetParam().open(h);
  const FrameNode* panel = h.find(GetParam().panel);
  ASSERT_NE(panel, nullptr) << "the overlay did not open";
  const Bounds b = panel->bounds;
  EXPECT_GE(b.left(), kPanelWindowEdge - 0.5f);
  EXPECT_GE(b.top(), kPanelWindowEdge - 0.5f);
  EXPECT_LE(b.right(), kWindow.width - kPanelWindowEdge + 0.5f);
  EXPECT_LE(b.bottom(), kWindow.height - kPanelWindowEdge + 0.5f);
  EXPECT_LT(b.left(), kWindow.width - 40) << "the panel did not move back";
}

INSTANTIATE_TEST_SUITE_P(Overlays, OverlayPlacement, ::testing::ValuesIn(placement_cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace ui::kit
