/*
 * Checks on a rendered test window who holds the keyboard focus, and what is drawn on top, when a
 * text input shares the window with buttons or a popover. The first test clicks the input and two
 * buttons in turn and types a letter after each button, so that the input's text shows whether the
 * key reached it. The second reads one pixel on the input's border before and after a popover
 * opens over it.
 */
#include "ui/kit/text_input.h"

#include "ui/input/dispatch.h"
#include "ui/kit/popover.h"
#include "ui/test/harness.h"
#include "ui/test/input.h"

#include <gtest/gtest.h>

namespace ui::kit {
namespace {

// A button as the widget library draws it: focusable; an enabled one with a handler keeps the
// press from moving focus, a disabled one has no listeners at all.
AnyElement button(const ElementId& id, bool disabled, int& clicks, ViewContext& cx) {
  Div box = div().id(id).w(80).h(28).track_focus(cx.use_focus_handle(id));
  if (disabled) return std::move(box).opacity(0.4f).into_any_element();
  return std::move(box)
      .on_mouse_down([](const MouseDownEvent&, EventContext& c) { c.prevent_default(); })
      .on_click([&clicks](const ClickEvent&, EventContext&) { ++clicks; })
      .into_any_element();
}

TEST(TextInputFocus, AButtonClickLeavesFocusInTheInputADisabledOneTakesIt) {
  test::Harness h;
  std::optional<Entity<TextInputState>> state;
  int clicks = 0;
  h.render([&](ViewContext& cx) {
    state = use_text_input("name", cx);
    return div()
        .flex_col()
        .child(text_input("name", *state, cx))
        .child(button("apply", false, clicks, cx))
        .child(button("later", true, clicks, cx))
        .into_any_element();
  });
  // The state is first set while rendering, so the focus is looked up at each call and not when
  // the lambda is made.
  const auto input_focused = [&] { return is_focused(h.window(), state->read(h.app()).focus()); };
  test::click(h, "name");
  ASSERT_TRUE(input_focused());

  test::click(h, "apply");
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(input_focused());
  test::press(h, "a");
  EXPECT_EQ(state->read(h.app()).text(), "a");

  test::click(h, "later");
  // Still 1, because the disabled button registers no click listener.
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(input_focused());
  // The input has lost the focus, so "b" does not reach it and the text stays "a".
  test::press(h, "b");
  EXPECT_EQ(state->read(h.app()).text(), "a");
}

TEST(TextInputFocus, AnOpenPopoverCoversTheInput) {
  test::Harness h;
  const test::Pixel kPanel{255, 0, 0, 255};
  h.render([&](ViewContext& cx) {
    const Entity<TextInputState> state = use_text_input("name", cx);
    // The input first, the popover after it: the open panel is drawn over the input.
    return div()
        .size_full()
        .relative_position()
        .bg(white())
        .child(div().absolute().top(30).left(0).child(text_input("name", state, cx)))
        .child(popover(
            "menu", "Menu",
            [](const PopoverHandle&, ViewContext&) {
              return div().id("panel").w(300).h(200).bg(rgb(0xff0000)).into_any_element();
            },
            cx))
        .into_any_element();
  });
  const Bounds field = h.bounds("name");
  const int x = static_cast<int>(field.origin.x + 20);
  const int y = static_cast<int>(field.origin.y);  // the input's own border
  // The point must not be red yet, or the same check after opening would prove nothing.
  EXPECT_NE(h.pixel(x, y), kPanel);

  test::click(h, "menu.trigger");
  ASSERT_TRUE(h.find("panel"));
  // The panel has to reach the point for its colour to say anything about the drawing order.
  ASSERT_TRUE(h.bounds("panel").contains({static_cast<float>(x), static_cast<float>(y)}));
  EXPECT_EQ(h.pixel(x, y), kPanel);
}

}  // namespace
}  // namespace ui::kit
