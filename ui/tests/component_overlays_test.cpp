/*
 * Opens popovers, menus and tooltips in a test window and checks which input closes them, which
 * ids their elements get and how many overlays the window keeps. The main test crosses a table of
 * overlays with a table of inputs and a number of extra redraws, while the others cover nesting,
 * pairs of the same kind and repeated frames. Most content goes through held, so it is built by a
 * component during the frame, and results are read by looking up element ids in the frame.
 */
#include "ui/kit/layers.h"
#include "ui/kit/menu.h"
#include "ui/kit/popover.h"
#include "ui/kit/tooltip.h"
#include "ui/test/harness.h"
#include "ui/test/input.h"

#include <gtest/gtest.h>

#include <map>

namespace ui::kit {
namespace {

using namespace std::chrono_literals;

// A component that draws what it is given, so that the overlays inside register while the
// frame is built rather than while the root view is.
struct Holder {
  LayerContent content;
  AnyElement render(ViewContext& cx) const { return content(cx); }
};

AnyElement held(LayerContent content) { return component(Holder{std::move(content)}); }

// What a test draws at the left of the window, with an element elsewhere at the right.
AnyElement window_content(AnyElement left) {
  // justify_between pushes the 40 px box to the far right, away from the content, where a press
  // counts as outside the overlay.
  return div()
      .size_full()
      .flex_row()
      .items_start()
      .justify_between()
      .child(std::move(left))
      .child(div().id("elsewhere").size(40))
      .into_any_element();
}

// The id given here is the prefix of the parts the tests look for: "colour" yields
// "colour.trigger" and "colour.panel".
AnyElement colour_popover(ViewContext& cx) {
  return popover(
             "colour", "Colour",
             [](const PopoverHandle&, ViewContext&) { return div().id("swatch").size(30).into_any_element(); }, cx)
      .into_any_element();
}

// The handlers are null because the tests press on items without relying on what an item does.
std::vector<MenuItem> two_items(ViewContext&) {
  return {MenuItem::with_handler("Rename", nullptr), MenuItem::with_handler("Delete", nullptr)};
}

// One overlay to test: how to draw it, how to open it, and the ids that tell whether it is open
// and where its inside is.
struct OverlayRow {
  std::string name;
  LayerContent content;  // what the component draws
  bool in_sheet = false;  // the component is the content of a sheet
  std::function<void(test::Harness&)> open;
  std::string shown;   // an element drawn only while the overlay is open
  std::string inside;  // an element of the overlay's own panel
  bool inside_press_keeps_open = true;
};

std::vector<OverlayRow> overlay_rows() {
  // The id is captured by value, since the returned function is called after this one has
  // returned.
  const auto click_trigger = [](std::string id) { return [id](test::Harness& h) { test::click(h, id); }; };
  return {
      {"popover", colour_popover, false, click_trigger("colour.trigger"), "colour.panel", "swatch", true},
      {"context menu",
       [](ViewContext& cx) {
         return context_menu("track", div().id("lane").w(300).h(100), two_items, cx).into_any_element();
       },
       false,
       [](test::Harness& h) {
         // The lane is 300 by 100 in the window's top left corner, so (20, 20) falls on it.
         test::mouse_down(h, {20, 20}, MouseButton::Right);
         test::mouse_up(h, {20, 20}, MouseButton::Right);
       },
       "track.panel", "track.item-0", true},
      {"dropdown menu",
       [](ViewContext& cx) { return dropdown_menu("file", "File", two_items, cx).into_any_element(); }, false,
       click_trigger("file.trigger"), "file.panel", "file.item-1", true},
      // Tooltips hide on any press, their own included.
      {"tooltip",
       [](ViewContext& cx) {
         return with_tooltip("record", div().id("record").size(40),
                             [](const ElementId& owner, ViewContext& c) { return plain_tooltip(owner, "Record", nullptr, c); }, cx)
             .into_any_element();
       },
       false,
       [](test::Harness& h) {
         // The pointer has to rest on the box for kTooltipDelay before the tooltip shows, so the
         // harness time is advanced by that much after the move.
         test::mouse_move(h, test::centre(h, "record"));
         h.advance(kTooltipDelay);
       },
       "record.tooltip", "record.tooltip-label", false},
      {"popover in a sheet", colour_popover, true, click_trigger("colour.trigger"), "colour.panel", "swatch", true},
  };
}

// One input to an open overlay. closes gives the expected outcome for a row, because a press
// inside closes some overlays and not others.
struct OverlayInput {
  std::string name;
  std::function<void(test::Harness&, const OverlayRow&)> act;
  std::function<bool(const OverlayRow&)> closes;
};

// The presses send the button down without a release, so an overlay that closes must do so on the
// press itself.
std::vector<OverlayInput> overlay_inputs() {
  return {
      {"escape", [](test::Harness& h, const OverlayRow&) { test::press(h, "escape"); },
       [](const OverlayRow&) { return true; }},
      {"press inside",
       [](test::Harness& h, const OverlayRow& row) { test::mouse_down(h, test::centre(h, row.inside)); },
       [](const OverlayRow& row) { return !row.inside_press_keeps_open; }},
      {"press outside", [](test::Harness& h, const OverlayRow&) { test::mouse_down(h, test::centre(h, "elsewhere")); },
       [](const OverlayRow&) { return true; }},
  };
}

// Points to be pressed are checked against this area, since a press beyond the window would not
// test the overlay.
constexpr Bounds kWindow{{0, 0}, {800, 600}};

// The views keep a reference to row, so row must outlive the harness. In the test below the
// harness is created inside the loop over the rows and is destroyed first.
void render_row(test::Harness& h, const OverlayRow& row) {
  h.render([&row](ViewContext&) { return window_content(row.in_sheet ? div().into_any_element() : held(row.content)); });
  // For a sheet row the main view holds an empty box in place of the content, so its ids exist
  // once, in the sheet. The sheet needs the rendered window, and the idle run draws it before
  // anything looks for its elements.
  if (row.in_sheet) {
    push_sheet(h.window(), [&row](ViewContext&) { return held(row.content); }, 300);
    h.run_until_idle();
  }
}

// In the frame the overlay opens in and in the frames after it, whatever draws it.
TEST(ComponentOverlays, EscapeAndPressesAnswerInEveryFrameTheOverlayIsOpen) {
  for (const OverlayRow& row : overlay_rows()) {
    for (const OverlayInput& input : overlay_inputs()) {
      // With 0 the input meets the very frame the overlay opened in. Five overlays, three inputs
      // and three redraw counts make 45 runs, each with a new harness so that no state carries
      // over.
      for (int redraws : {0, 1, 2}) {
        SCOPED_TRACE(fmt::format("{}, {} after {} more frames", row.name, input.name, redraws));
        test::Harness h;
        render_row(h, row);
        row.open(h);
        ASSERT_TRUE(h.find(row.shown));
        ASSERT_TRUE(kWindow.contains(test::centre(h, row.inside)));
        for (int i = 0; i < redraws; ++i) {
          // Nothing has changed, so the frame has to be asked for.
          h.window().refresh();
          h.run_until_idle();
        }
        input.act(h, row);
        // A null lookup means closed. For the tooltip and a press inside, inside_press_keeps_open
        // is false, closes answers true, and the lookup must be null.
        EXPECT_EQ(h.find(row.shown) == nullptr, input.closes(row));
      }
    }
  }
}

// The ids that more than one element of the frame has.
std::vector<std::string> repeated_ids(const Frame& frame) {
  std::map<std::string, int> counts;
  for (const FrameNode& node : frame.nodes()) {
    // Elements without an id are skipped, or they would count as repeats of one another.
    if (!node.id.empty()) ++counts[node.id];
  }
  std::vector<std::string> repeated;
  for (const auto& [id, count] : counts) {
    if (count > 1) repeated.push_back(id);
  }
  return repeated;
}

// A popover whose panel holds another, whose panel lies beyond the first one's.
TEST(ComponentOverlays, APressInANestedOverlayIsInsideTheOneThatHoldsIt) {
  test::Harness h;
  h.render([](ViewContext&) {
    return window_content(held([](ViewContext& cx) {
      return popover(
                 "outer", "Outer",
                 [](const PopoverHandle&, ViewContext& c) {
                   return popover(
                              "inner", "Inner",
                              [](const PopoverHandle&, ViewContext&) {
                                return div().id("inner-swatch").size(200).into_any_element();
                              },
                              c)
                       .into_any_element();
                 },
                 cx)
          .into_any_element();
    }));
  });
  // These look the panels up anew at each call, so they follow the frames drawn after each input.
  const auto outer_open = [&] { return h.find("outer.panel") != nullptr; };
  const auto inner_open = [&] { return h.find("inner.panel") != nullptr; };
  test::click(h, "outer.trigger");
  test::click(h, "inner.trigger");
  ASSERT_TRUE(outer_open() && inner_open());
  EXPECT_EQ(repeated_ids(*h.window().frame()), std::vector<std::string>{});
  // The swatch is inside the inner panel but outside the outer panel's bounds. The outer popover
  // can therefore not judge the press by its own rectangle alone and must count the nested panel
  // as its inside.
  const Point swatch = test::centre(h, "inner-swatch");
  ASSERT_TRUE(kWindow.contains(swatch));
  ASSERT_FALSE(h.bounds("outer.panel").contains(swatch));

  test::mouse_down(h, swatch);
  EXPECT_TRUE(outer_open());
  EXPECT_TRUE(inner_open());
  // The outer panel's padding, beside the inner trigger.
  const Point outer = h.bounds("outer.panel").origin;
  // This point is inside the outer panel and outside the inner one, so just the inner popover
  // closes.
  test::mouse_down(h, {outer.x + 2, outer.y + 2});
  EXPECT_TRUE(outer_open());
  EXPECT_FALSE(inner_open());
  // The inner popover is opened again so that a single escape meets both open, and it must close
  // both.
  test::click(h, "inner.trigger");
  test::press(h, "escape");
  EXPECT_FALSE(outer_open());
  EXPECT_FALSE(inner_open());
}

// Two of each overlay in one view, one of each pair open: every inner id comes from its own.
TEST(ComponentOverlays, TwoOverlaysOfAKindInOneViewHaveDistinctIds) {
  test::Harness h;
  h.render([](ViewContext&) {
    return window_content(held([](ViewContext& cx) {
      // The inner function takes id by value because it may run after tip has returned.
      const auto tip = [&](const char* id) {
        return with_tooltip(id, div().id(id).size(40),
                            [id](const ElementId& owner, ViewContext& c) { return plain_tooltip(owner, id, nullptr, c); }, cx);
      };
      return div()
          .flex_row()
          .gap(40)
          .child(dropdown_menu("file", "File", two_items, cx))
          .child(dropdown_menu("edit", "Edit", two_items, cx))
          .child(tip("record"))
          .child(tip("play"))
          .child(context_menu("track", div().id("lane").size(100), two_items, cx))
          .child(context_menu("bus", div().id("bus-lane").size(100), two_items, cx))
          .into_any_element();
    }));
  });
  // Phases run in order on the same window, so a later one also checks that what an earlier one
  // opened is gone.
  struct Phase {
    std::function<void()> open;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
  };
  const auto rest_on = [&](const char* id) {
    test::mouse_move(h, test::centre(h, id));
    h.advance(kTooltipDelay);
  };
  const std::vector<Phase> phases = {
      {[&] {
         // The click comes before the rest on the box, because a press would hide a tooltip that
         // is already showing.
         test::click(h, "edit.trigger");
         rest_on("play");
       },
       {"edit.panel", "edit.item-1", "play.tooltip", "play.tooltip-label"},
       {"file.panel", "record.tooltip"}},
      {[&] {
         const Point bus = test::centre(h, "bus-lane");
         // This press is outside the edit menu left open by the first phase, which is why
         // "edit.panel" is expected to be hidden afterwards.
         test::mouse_down(h, bus, MouseButton::Right);
         test::mouse_up(h, bus, MouseButton::Right);
         rest_on("record");
       },
       {"bus.panel", "bus.item-1", "record.tooltip", "record.tooltip-label"},
       {"track.panel", "edit.panel", "play.tooltip"}},
  };
  for (const Phase& phase : phases) {
    phase.open();
    EXPECT_EQ(repeated_ids(*h.window().frame()), std::vector<std::string>{});
    for (const std::string& id : phase.shown) EXPECT_TRUE(h.find(id)) << id;
    for (const std::string& id : phase.hidden) EXPECT_FALSE(h.find(id)) << id;
  }
}

// Without a root of its own around the view, every frame forgets the overlays of the one before.
TEST(ComponentOverlays, AWindowHoldsOnlyTheLatestFramesOverlays) {
  test::Harness h;
  h.render([](ViewContext&) {
    return div()
        .child(held(colour_popover))
        .child(held([](ViewContext& cx) {
          // Nothing in this test rests the pointer on the box, so the tooltip gets no content
          // function.
          return with_tooltip("record", div().id("record").size(40), nullptr, cx).into_any_element();
        }))
        .into_any_element();
  });
  test::click(h, "colour.trigger");
  // If overlays piled up from frame to frame, three more frames would raise the counts below above
  // 1.
  for (int i = 0; i < 3; ++i) {
    h.window().refresh();
    h.run_until_idle();
  }
  EXPECT_EQ(h.window().overlays().open_count(), 1u);
  EXPECT_EQ(h.window().overlays().transient_count(), 1u);
}

}  // namespace
}  // namespace ui::kit
