/*
 * Checks popovers, popup menus and tooltips by driving them with pointer and key input. Each test
 * renders a small tree, sends input through the test helpers and then looks in the current frame
 * for ids made from the owner's, such as `colour.panel` or `file.item-0`; an overlay is open when
 * its element is found there. Tooltips also depend on time, which passes only when the harness
 * clock is advanced.
 */
#include "ui/input/dispatch.h"
#include "ui/input/pointer.h"
#include "ui/keymap/keymap.h"
#include "ui/keymap/keystroke_glyphs.h"
#include "ui/kit/menu.h"
#include "ui/kit/popover.h"
#include "ui/kit/tooltip.h"
#include "ui/test/harness.h"
#include "ui/test/input.h"

#include <gtest/gtest.h>

namespace ui::kit {
namespace {

using namespace std::chrono_literals;

// An action without data, used both by menu items and by the key binding whose keystroke a tooltip
// shows.
struct Pick final : UnitAction<Pick> {
  static constexpr std::string_view kName = "test::Pick";
};

TEST(Popover, TheTriggerTogglesAndEscapeOrAnOutsidePressCloses) {
  test::Harness h;
  int outside_presses = 0;
  h.render([&](ViewContext& cx) {
    // The row puts the trigger and the `elsewhere` box at opposite ends, so that a press on the
    // box falls outside the open panel.
    return div()
            .size_full()
            .flex_row()
            .justify_between()
            .child(popover(
                "colour", "Colour",
                [](const PopoverHandle& handle, ViewContext&) {
                  // The listener takes a copy of the handle because it runs after this builder has
                  // returned, when the reference may no longer be good.
                  return div()
                      .id("done")
                      .size(30)
                      .on_click([handle](const ClickEvent&, EventContext& c) {
                        handle.close(c.app());
                        handle.close(c.app());  // closed already: nothing
                      })
                      .into_any_element();
                },
                cx))
            .child(div().id("elsewhere").size(40).on_mouse_down([&](const MouseDownEvent&, EventContext&) { ++outside_presses; }))
            .into_any_element();
  });
  // Looks the panel up anew at each call, since every input may have led to a new frame.
  const auto is_open = [&] { return h.find("colour.panel") != nullptr; };
  EXPECT_FALSE(is_open());
  test::click(h, "colour.trigger");
  EXPECT_TRUE(is_open());
  // In the id path the panel stays under its popover, wherever it is drawn.
  EXPECT_TRUE(h.find_path("colour/colour.panel/done"));
  // The trigger itself lies outside the panel. This click must close the panel once, not close it
  // on the press and open it again on the release.
  test::click(h, "colour.trigger");
  EXPECT_FALSE(is_open());

  test::click(h, "colour.trigger");
  test::press(h, "escape");
  EXPECT_FALSE(is_open());

  test::click(h, "colour.trigger");
  // There is no release here: the press alone closes the panel.
  test::mouse_down(h, test::centre(h, "elsewhere"));
  EXPECT_FALSE(is_open());
  EXPECT_EQ(outside_presses, 1);  // the press goes on to what it hit

  test::click(h, "colour.trigger");
  test::click(h, "done");
  EXPECT_FALSE(is_open());
}

TEST(PopupMenu, IsAtMostTheWindowLessSixtyFourAndScrolls) {
  test::Harness h;
  h.render([&](ViewContext& cx) {
    return dropdown_menu("file", "File", [](ViewContext&) {
      std::vector<MenuItem> items;
      for (int i = 0; i < 30; ++i) items.push_back(MenuItem::with_handler(fmt::format("Item {}", i), nullptr));
      return items;
    }, cx).into_any_element();
  }, {600, 400});
  EXPECT_TRUE(h.find("file"));
  test::click(h, "file.trigger");
  ASSERT_TRUE(h.find("file.items"));
  // 400 - 64 = 336. Thirty items need more than that, so the list has to scroll.
  EXPECT_EQ(h.bounds("file.items").size.height, 336);
  EXPECT_GE(h.bounds("file.items").size.width, 160);
  const float first = h.bounds("file.item-0").origin.y;
  test::scroll(h, test::centre(h, "file.items"), ScrollDelta::from_wheel_units({0, -120}));
  // Here -120 wheel units scroll down by 24 px, which moves the first item up by as much.
  EXPECT_EQ(h.bounds("file.item-0").origin.y, first - 24);
}

TEST(PopupMenu, AChoiceClosesTheMenuAndGoesToTheElementFocusedWhenBuilt) {
  test::Harness h;
  std::vector<std::string> log;
  std::optional<FocusHandle> editor;
  bool loop_on = true;
  h.render([&](ViewContext& cx) {
    // The handle is kept outside the builder so that the test can set the focus and check it
    // later.
    editor = cx.use_focus_handle("editor");
    return div()
            .flex_col()
            .child(div().id("editor").size(20).track_focus(*editor).on_action<Pick>([&](const Pick&, EventContext& c) {
              (void)c;
              log.push_back("picked");
            }))
            .child(dropdown_menu("edit", "Edit", [&](ViewContext&) {
              // Logged whenever the items are built. That happens on opening, not with the window,
              // so the check mark shows the value `loop_on` has at that moment.
              log.push_back("built");
              return std::vector<MenuItem>{MenuItem::with_action("Pick", Pick{}),
                                           MenuItem::separator(),
                                           MenuItem::with_handler("Loop", [&](ViewContext&) { loop_on = !loop_on; }).check(loop_on),
                                           MenuItem::with_action("Never", Pick{}).disable()};
            }, cx))
            .into_any_element();
  });
  // The editor must have the focus before the menu opens, since the chosen action goes to the
  // element focused at that time.
  focus(h.window(), *editor);
  h.run_until_idle();
  test::click(h, "edit.trigger");
  // The separator counts as an item, so Pick is 0, Loop is 2 and Never is 3. The check mark is
  // part of the item's text.
  EXPECT_EQ(h.text("edit.item-2"), "\u2713Loop");
  test::click(h, "edit.item-3");  // disabled: nothing
  EXPECT_TRUE(h.find("edit.panel"));
  test::click(h, "edit.item-0");
  EXPECT_FALSE(h.find("edit.panel"));
  // A single "picked" shows that the click on the disabled item sent no action, although it
  // carries the same one.
  EXPECT_EQ(log, (std::vector<std::string>{"built", "picked"}));
  EXPECT_TRUE(is_focused(h.window(), *editor));
  test::click(h, "edit.trigger");
  test::click(h, "edit.item-2");
  EXPECT_FALSE(loop_on);
  // The log holds built, picked, built; the Loop handler itself logs nothing.
  EXPECT_EQ(log.size(), 3u);  // built again on opening
}

TEST(PopupMenu, AContextMenuOpensWhereTheRightPressWas) {
  test::Harness h;
  h.render([&](ViewContext& cx) {
    return div().p(10).child(context_menu("track", div().id("lane").w(300).h(100), [](ViewContext&) {
      return std::vector<MenuItem>{MenuItem::with_handler("Rename", nullptr)};
    }, cx)).into_any_element();
  });
  ASSERT_TRUE(h.find("track"));
  // The padding puts the lane at (10, 10), so this point is inside it but away from its corner.
  // The panel must start at the pointer, not at the lane.
  test::mouse_down(h, {110, 60}, MouseButton::Right);
  test::mouse_up(h, {110, 60}, MouseButton::Right);
  ASSERT_TRUE(h.find("track.panel"));
  EXPECT_EQ(h.bounds("track.panel").origin.x, 110);
  EXPECT_EQ(h.bounds("track.panel").origin.y, 60);
  test::press(h, "escape");
  EXPECT_FALSE(h.find("track.panel"));
}

// with_tooltip has to add its own handling of the pointer beside the listener the element already
// has, not in its place.
TEST(Tooltip, TheElementKeepsItsOwnHoverListener) {
  test::Harness h;
  std::vector<bool> heard;
  h.render([&](ViewContext& cx) {
    Div record = div().id("record").size(40).on_hover([&](bool hovered, EventContext&) { heard.push_back(hovered); });
    return div()
        .size_full()
        .child(with_tooltip("record", std::move(record),
                            [](const ElementId& owner, ViewContext& c) { return plain_tooltip(owner, "Record", nullptr, c); }, cx))
        .into_any_element();
  });
  test::mouse_move(h, test::centre(h, "record"));
  h.advance(500ms);
  EXPECT_TRUE(h.find("record.tooltip"));
  test::mouse_move(h, {500, 500});
  EXPECT_FALSE(h.find("record.tooltip"));
  // One call each way: the tooltip's coming and going did not make the listener hear a second
  // enter or leave.
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST(Tooltip, ShowsAfterARestAndHidesOnLeavePressAndKey) {
  test::Harness h;
  int built = 0;
  // The tooltip is given only the action and finds the keystroke through this binding, so the
  // binding is added before the tooltip is built.
  add_key_bindings(h.app(), {*KeyBinding::make("cmd-r", Pick{}, "")});
  h.render([&](ViewContext& cx) {
    return div().size_full().child(with_tooltip("record", div().id("record").size(40), [&](const ElementId& owner, ViewContext& cx) {
      ++built;
      const Pick record;
      return plain_tooltip(owner, "Record", &record, cx);
    }, cx)).into_any_element();
  });
  const Point over = test::centre(h, "record");
  test::mouse_move(h, over);
  h.advance(400ms);
  test::mouse_move(h, {over.x + 1, over.y});  // moving starts the rest again
  h.advance(400ms);
  // The pointer has been over the element for 800 ms, but only 400 ms have passed since it last
  // moved. The next 100 ms complete the 500 ms rest.
  EXPECT_FALSE(h.find("record.tooltip"));
  // The content is built only when the tooltip shows, not when hovering starts.
  EXPECT_EQ(built, 0);
  h.advance(100ms);
  ASSERT_TRUE(h.find("record.tooltip"));
  EXPECT_EQ(h.text("record.tooltip-label"), "Record");
  EXPECT_EQ(h.text("record.tooltip-binding"), kbd::format_keystroke("cmd-r"));

  test::mouse_move(h, {500, 500});
  EXPECT_FALSE(h.find("record.tooltip"));
  test::mouse_move(h, over);
  h.advance(500ms);
  ASSERT_TRUE(h.find("record.tooltip"));
  test::mouse_down(h, over);
  EXPECT_FALSE(h.find("record.tooltip"));
  test::mouse_up(h, over);
  // The press hid the tooltip; this small move starts a new rest without leaving the element.
  test::mouse_move(h, {over.x + 2, over.y});
  h.advance(500ms);
  ASSERT_TRUE(h.find("record.tooltip"));
  // No binding uses this key, so the key press itself hides the tooltip, not an action.
  test::press(h, "x");
  EXPECT_FALSE(h.find("record.tooltip"));
}

}  // namespace
}  // namespace ui::kit
