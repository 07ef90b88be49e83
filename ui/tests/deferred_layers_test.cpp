/*
 * Checks how boxes marked deferred are lifted out of their place in the tree into layers of their
 * own. The first two tests lay out the same nested boxes and read the layer roots, the paint
 * order, the clip and the hit order from the frame. The last one opens a real popover over a later
 * sibling and checks that drawing, hover, cursor and clicks agree on which of the two is on top.
 */
#include "ui/input/pointer.h"
#include "ui/kit/popover.h"
#include "ui/test/harness.h"
#include "ui/test/input.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

// The window's own root around the view has no id.
const std::string kWindowLayers;

// Turns node indices into ids in the same order, so that a failure shows names. Each index must be
// valid in this frame's nodes.
std::vector<std::string> ids_of(const Frame& frame, const std::vector<int>& indices) {
  std::vector<std::string> ids;
  for (int index : indices) ids.push_back(frame.nodes()[index].id);
  return ids;
}

// Two lifted boxes inside a clipping one, a later sibling, and a lifted dialog with a lifted
// box of its own.
AnyElement nested_layers() {
  // In window coordinates the clipping box ends at x 50, the menu spans 40 to 100 and the submenu
  // 100 to 130, both over "later", which spans 50 to 250. The dialog starts at y 100, clear of
  // them.
  return div()
      .id("root")
      .size_full()
      .flex_row()
      .items_start()
      .relative_position()
      .child(div().id("clipping").w(50).h(50).overflow_hidden().relative_position().child(
          div().id("menu").deferred().absolute().left(40).top(0).w(60).h(20).child(
              div().id("submenu").deferred().absolute().left(60).top(0).w(30).h(20))))
      .child(div().id("later").w(200).h(50))
      .child(div().id("dialog").deferred().absolute().left(0).top(100).w(100).h(100).child(
          div().id("dialog-menu").deferred().absolute().left(0).top(0).w(20).h(20)))
      .child(div().id("last").w(10).h(10))
      .into_any_element();
}

TEST(DeferredLayers, EachLayerIsPaintedWholeThenTheLayersInsideItInTreeOrder) {
  test::Harness h;
  h.render([](ViewContext&) { return nested_layers(); }, {300, 300});
  const Frame& frame = *h.window().frame();
  EXPECT_EQ(ids_of(frame, frame.layer_roots()),
            (std::vector<std::string>{kWindowLayers, "menu", "submenu", "dialog", "dialog-menu"}));
  // "last" is painted before "menu", although it comes after it in the tree: the window's own
  // layer is finished before a lifted box is drawn.
  EXPECT_EQ(ids_of(frame, frame.paint_order()),
            (std::vector<std::string>{kWindowLayers, "root", "clipping", "later", "last", "menu", "submenu", "dialog",
                                      "dialog-menu"}));
  // paint_index must be the inverse of paint_order: the node at place i of the order stores i.
  for (std::size_t i = 0; i < frame.paint_order().size(); ++i) {
    EXPECT_EQ(frame.nodes()[frame.paint_order()[i]].paint_index, static_cast<int>(i));
  }
}

TEST(DeferredLayers, ALiftedBoxEscapesItsAncestorsClipAndIsHitBeforeLaterSiblings) {
  test::Harness h;
  h.render([](ViewContext&) { return nested_layers(); }, {300, 300});
  // The parent hides its overflow, yet the lifted menu takes no clip from it.
  EXPECT_EQ(h.find("menu")->clip, kUnclipped);
  // Hits are listed from the topmost element down.
  const auto hits_at = [&](Point at) { return ids_of(*h.window().frame(), hit_test(h.window(), at)); };
  // Beyond the clipping box's 50 px, over the later sibling that follows in the tree.
  EXPECT_EQ(hits_at({70, 10}), (std::vector<std::string>{"menu", "later", "root", kWindowLayers}));
  // At x 110 the submenu is hit without its parent, since the menu ends at 100.
  EXPECT_EQ(hits_at({110, 10}), (std::vector<std::string>{"submenu", "later", "root", kWindowLayers}));
  EXPECT_EQ(hits_at({10, 110}), (std::vector<std::string>{"dialog-menu", "dialog", "root", kWindowLayers}));
  // The menu starts at x 40, so here the clipping box is hit directly.
  EXPECT_EQ(hits_at({10, 10}), (std::vector<std::string>{"clipping", "root", kWindowLayers}));
}

// A popover whose panel opens over a sibling that comes after it in the tree.
TEST(DeferredLayers, APopoverIsDrawnAndHitAboveWhatFollowsIt) {
  test::Harness h;
  int later_clicks = 0;
  int panel_clicks = 0;
  h.render(
      [&](ViewContext& cx) {
        return div()
                .size_full()
                .flex_col()
                .child(kit::popover(
                    "menu", "Menu",
                    [&](const kit::PopoverHandle&, ViewContext&) {
                      return div()
                          .id("panel")
                          .w(100)
                          .h(80)
                          .bg(rgb(0xff0000))
                          .on_click([&](const ClickEvent&, EventContext&) { ++panel_clicks; })
                          .into_any_element();
                    }, cx))
                .child(div()
                           .id("later")
                           .w_full()
                           .h(200)
                           .bg(rgb(0x0000ff))
                           .cursor(CursorStyle::PointingHand)
                           .on_click([&](const ClickEvent&, EventContext&) { ++later_clicks; }))
            .into_any_element();
      },
      {300, 300});
  test::click(h, "menu.trigger");
  ASSERT_TRUE(h.find("panel"));
  const Point over = test::centre(h, "panel");
  // The point must lie in both boxes, or the checks below would not show which one is on top.
  ASSERT_TRUE(h.bounds("later").contains(over));
  const test::Pixel pixel = h.pixel(static_cast<int>(over.x), static_cast<int>(over.y));
  // The panel is red and the sibling blue, so much red and little blue means the panel was drawn
  // last.
  EXPECT_GT(pixel.r, 200);
  EXPECT_LT(pixel.b, 50);

  test::mouse_move(h, over);
  EXPECT_FALSE(is_hovered(h.window(), h.find("later")->path));
  // The panel sets no cursor. PointingHand here would mean that the covered sibling still decides
  // it.
  EXPECT_EQ(current_cursor(h.window()), CursorStyle::Arrow);
  test::click(h, "panel");
  EXPECT_EQ(panel_clicks, 1);
  EXPECT_EQ(later_clicks, 0);
}

}  // namespace
}  // namespace ui
