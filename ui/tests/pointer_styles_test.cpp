#include "ui/input/pointer.h"

#include "ui/test/harness.h"
#include "ui/test/input.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

const test::Pixel kWhite{255, 255, 255, 255};
const test::Pixel kRed{255, 0, 0, 255};
const test::Pixel kGreen{0, 255, 0, 255};
const test::Pixel kBlue{0, 0, 255, 255};

// A white window with a red button at 0,0–100×40 that turns green under the pointer and blue
// while pressed, and a plain area below it.
AnyElement button_view() {
  return div()
      .id("root")
      .size_full()
      .bg(white())
      .child(div()
                 .id("button")
                 .w(100)
                 .h(40)
                 .bg(rgb(0xff0000))
                 .hover([](StyleRefinement s) { return std::move(s).bg(rgb(0x00ff00)); })
                 .active([](StyleRefinement s) { return std::move(s).bg(rgb(0x0000ff)); }))
      .into_any_element();
}

TEST(PointerStyles, HoverAndPressedColoursFollowThePointer) {
  test::Harness h;
  h.render([](ViewContext&) { return button_view(); });
  struct Step {
    const char* what;
    void (*act)(test::Harness&);
    test::Pixel expected;
  };
  const Step steps[] = {
      {"at rest", [](test::Harness&) {}, kRed},
      {"pointer over", [](test::Harness& h) { test::mouse_move(h, {50, 20}); }, kGreen},
      {"pressed", [](test::Harness& h) { test::mouse_down(h, {50, 20}); }, kBlue},
      {"dragged out, still held", [](test::Harness& h) { test::mouse_move(h, {50, 200}); }, kBlue},
      {"released outside", [](test::Harness& h) { test::mouse_up(h, {50, 200}); }, kRed},
      {"back over", [](test::Harness& h) { test::mouse_move(h, {50, 20}); }, kGreen},
      {"pressed and released", [](test::Harness& h) {
         test::mouse_down(h, {50, 20});
         test::mouse_up(h, {50, 20});
       }, kGreen},
      {"pointer leaves the window", [](test::Harness& h) { test::mouse_move(h, {-10, -10}); }, kRed},
  };
  for (const Step& step : steps) {
    step.act(h);
    h.run_until_idle();
    EXPECT_EQ(h.pixel(50, 20), step.expected) << step.what;
    EXPECT_EQ(h.pixel(50, 100), kWhite) << step.what;
  }
}

TEST(PointerStyles, AHoverGroupShowsAMemberWhileThePointerIsOverAnyOfIt) {
  test::Harness h;
  h.render([](ViewContext&) {
    return div()
        .id("root")
        .size_full()
        .bg(white())
        .child(div()
                   .id("slider")
                   .group("slider")
                   .w(200)
                   .h(40)
                   .flex_row()
                   .child(div().id("label").w(100).h(40))
                   .child(div()
                              .id("reset")
                              .w(40)
                              .h(40)
                              .bg(rgb(0xff0000))
                              .invisible()
                              .group_hover("slider", [](StyleRefinement s) {
                                s.style().visible = true;
                                return s;
                              })
                              .hover([](StyleRefinement s) { return std::move(s).bg(rgb(0x0000ff)); })))
        .child(div().id("other").group("other").w(200).h(40))
        .into_any_element();
  });
  const auto reset_visible = [&] { return h.style("reset")->box.visible; };
  EXPECT_FALSE(reset_visible());
  EXPECT_EQ(h.pixel(120, 20), kWhite);

  test::mouse_move(h, {50, 20});  // over the label, inside the group
  h.run_until_idle();
  EXPECT_TRUE(reset_visible());
  EXPECT_EQ(h.pixel(120, 20), kRed);

  test::mouse_move(h, {120, 20});  // over the button itself
  h.run_until_idle();
  EXPECT_EQ(h.pixel(120, 20), kBlue);

  test::mouse_move(h, {50, 60});  // over another group
  h.run_until_idle();
  EXPECT_FALSE(reset_visible());
  EXPECT_EQ(h.pixel(120, 20), kWhite);
}

}  // namespace
}  // namespace ui
