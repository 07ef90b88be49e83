#include "ui/kit/layers.h"
#include "ui/kit/menu.h"
#include "ui/kit/popover.h"
#include "ui/kit/tooltip.h"
#include "ui/test/harness.h"
#include "ui/test/input.h"

#include <gtest/gtest.h>

namespace ui::kit {
namespace {

using namespace std::chrono_literals;

// A component that draws what it is given, so that the overlays inside register while the
// frame is built rather than while the root view is.
struct Holder {
  static constexpr std::string_view type_path = "ui::kit::tests::Holder";
  LayerContent content;
  AnyElement render(Window& window, App& app) && { return content(window, app); }
};

AnyElement held(LayerContent content) { return component(Holder{std::move(content)}); }

AnyElement colour_popover(Window& w, App& a) {
  return popover(
             "colour", "Colour",
             [](const PopoverHandle&, Window&, App&) { return div().id("swatch").size(30).into_any_element(); }, w, a)
      .into_any_element();
}

std::vector<MenuItem> two_items(Window&, App&) {
  return {MenuItem::with_handler("Rename", nullptr), MenuItem::with_handler("Delete", nullptr)};
}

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
  const auto click_trigger = [](test::Harness& h) { test::click(h, "popover-trigger"); };
  return {
      {"popover", colour_popover, false, click_trigger, "popover-content", "swatch", true},
      {"context menu",
       [](Window& w, App& a) {
         return context_menu("track", div().id("lane").w(300).h(100), two_items, w, a).into_any_element();
       },
       false,
       [](test::Harness& h) {
         test::mouse_down(h, {20, 20}, MouseButton::Right);
         test::mouse_up(h, {20, 20}, MouseButton::Right);
       },
       "context-menu-panel", "menu-item-0", true},
      {"dropdown menu",
       [](Window& w, App& a) { return dropdown_menu("file", "File", two_items, w, a).into_any_element(); }, false,
       click_trigger, "popover-content", "menu-item-1", true},
      // Tooltips hide on any press, their own included.
      {"tooltip",
       [](Window& w, App& a) {
         return with_tooltip("record", div().id("record").size(40),
                             [](Window&, App& app) { return plain_tooltip("Record", nullptr, app); }, w, a)
             .into_any_element();
       },
       false,
       [](test::Harness& h) {
         test::mouse_move(h, test::centre(h, "record"));
         h.advance(kTooltipDelay);
       },
       "tooltip", "tooltip-label", false},
      {"popover in a sheet", colour_popover, true, click_trigger, "popover-content", "swatch", true},
  };
}

struct OverlayInput {
  std::string name;
  std::function<void(test::Harness&, const OverlayRow&)> act;
  std::function<bool(const OverlayRow&)> closes;
};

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

constexpr Bounds kWindow{{0, 0}, {800, 600}};

void render_row(test::Harness& h, const OverlayRow& row) {
  h.render([&row](Window&, App&) {
    return div()
        .size_full()
        .flex_row()
        .items_start()
        .justify_between()
        .child(row.in_sheet ? div().into_any_element() : held(row.content))
        .child(div().id("elsewhere").size(40))
        .into_any_element();
  });
  if (row.in_sheet) {
    push_sheet(h.window(), [&row](Window&, App&) { return held(row.content); }, 300);
    h.run_until_idle();
  }
}

// In the frame the overlay opens in and in the frames after it, whatever draws it.
TEST(ComponentOverlays, EscapeAndPressesAnswerInEveryFrameTheOverlayIsOpen) {
  for (const OverlayRow& row : overlay_rows()) {
    for (const OverlayInput& input : overlay_inputs()) {
      for (int redraws : {0, 1, 2}) {
        SCOPED_TRACE(fmt::format("{}, {} after {} more frames", row.name, input.name, redraws));
        test::Harness h;
        render_row(h, row);
        row.open(h);
        ASSERT_TRUE(h.find(row.shown));
        ASSERT_TRUE(kWindow.contains(test::centre(h, row.inside)));
        for (int i = 0; i < redraws; ++i) {
          h.window().refresh();
          h.run_until_idle();
        }
        input.act(h, row);
        EXPECT_EQ(h.find(row.shown) == nullptr, input.closes(row));
      }
    }
  }
}

Point centre(const FrameNode* node) {
  if (!node) return {-1, -1};
  return {node->bounds.origin.x + node->bounds.size.width / 2, node->bounds.origin.y + node->bounds.size.height / 2};
}

// A popover whose panel holds another, whose panel lies beyond the first one's.
TEST(ComponentOverlays, APressInANestedOverlayIsInsideTheOneThatHoldsIt) {
  test::Harness h;
  h.render([](Window&, App&) {
    return div()
        .size_full()
        .flex_row()
        .items_start()
        .justify_between()
        .child(held([](Window& w, App& a) {
          return popover(
                     "outer", "Outer",
                     [](const PopoverHandle&, Window& w2, App& a2) {
                       return popover(
                                  "inner", "Inner",
                                  [](const PopoverHandle&, Window&, App&) {
                                    return div().id("inner-swatch").size(200).into_any_element();
                                  },
                                  w2, a2)
                           .into_any_element();
                     },
                     w, a)
              .into_any_element();
        }))
        .child(div().id("elsewhere").size(40))
        .into_any_element();
  });
  const auto outer_open = [&] { return h.find_path("outer/popover-content") != nullptr; };
  const auto inner_open = [&] { return h.find_path("outer/popover-content/inner/popover-content") != nullptr; };
  const auto press = [&](std::string_view path) { test::mouse_down(h, centre(h.find_path(path))); };
  const auto click = [&](std::string_view path) {
    press(path);
    test::mouse_up(h, centre(h.find_path(path)));
  };
  click("outer/popover-trigger");
  click("outer/popover-content/inner/popover-trigger");
  ASSERT_TRUE(outer_open() && inner_open());
  const Point swatch = centre(h.find_path("outer/popover-content/inner/popover-content/inner-swatch"));
  ASSERT_TRUE(kWindow.contains(swatch));
  ASSERT_FALSE(h.find_path("outer/popover-content")->bounds.contains(swatch));

  press("outer/popover-content/inner/popover-content/inner-swatch");
  EXPECT_TRUE(outer_open());
  EXPECT_TRUE(inner_open());
  // The outer panel's padding, beside the inner trigger.
  const Point outer = h.find_path("outer/popover-content")->bounds.origin;
  test::mouse_down(h, {outer.x + 2, outer.y + 2});
  EXPECT_TRUE(outer_open());
  EXPECT_FALSE(inner_open());
  click("outer/popover-content/inner/popover-trigger");
  test::press(h, "escape");
  EXPECT_FALSE(outer_open());
  EXPECT_FALSE(inner_open());
}

// Without a root of its own around the view, every frame forgets the overlays of the one before.
TEST(ComponentOverlays, AWindowHoldsOnlyTheLatestFramesOverlays) {
  test::Harness h;
  h.render([](Window&, App&) {
    return div()
        .child(held(colour_popover))
        .child(held([](Window& w, App& a) {
          return with_tooltip("record", div().id("record").size(40), nullptr, w, a).into_any_element();
        }))
        .into_any_element();
  });
  test::click(h, "popover-trigger");
  for (int i = 0; i < 3; ++i) {
    h.window().refresh();
    h.run_until_idle();
  }
  EXPECT_EQ(h.window().overlays().open_count(), 1u);
  EXPECT_EQ(h.window().overlays().transient_count(), 1u);
}

}  // namespace
}  // namespace ui::kit
