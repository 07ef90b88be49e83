/*
 * Renders one icon button on a grey surface in a widget harness and checks its colours, tooltip,
 * focus and clicks, once for each value of the bool parameter. Each test calls show, which
 * registers the action that counts dispatches and draws the button, then sends pointer input or
 * advances the harness clock and reads the result back. The counters live on the fixture and are
 * not reset between steps, so later expectations in a test build on its earlier clicks.
 */
#include "widgets/icon_button.h"

#include "ui/actions/action.h"
#include "ui/input/dispatch.h"
#include "ui/keymap/keymap.h"
#include "ui/keymap/keystroke_glyphs.h"
#include "ui/kit/theme.h"
#include "ui/test/input.h"
#include "widgets/tests/pixels.h"
#include "widgets/testing/widget_harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace ui::widgets {
namespace {

using namespace std::chrono_literals;

struct Loop final : UnitAction<Loop> {
  static constexpr std::string_view kName = "test::Loop";
};

// Expected fills are translucent and are composited over this colour before they are compared, so
// it has to be the colour the root div paints.
const Hsla kSurface = rgb(0x7f7f7f);

struct IconButtonFixture : ::testing::TestWithParam<bool> {
  test::WidgetHarness h{GetParam()};
  int handled = 0;
  int dispatched = 0;

  // `make` is captured by value because the render callback keeps it after this call; the lambdas
  // that tests pass may hold references to their own locals.
  void show(std::function<IconButton()> make) {
    on_app_action<Loop>(h.app(), [this](const Loop&, App&) { ++dispatched; });
    h.render([make](ViewContext&) {
      return div().size_full().bg(kSurface).p(40).flex_row().items_start().child(make()).into_any_element();
    }, {300, 200});
  }
  Hsla foreground() { return kit::theme_color(h.app(), kit::ThemeColor::Foreground); }
  Hsla muted() { return kit::theme_color(h.app(), kit::ThemeColor::MutedForeground); }
  // In a 28 px button this point is at mid-height, 3 px from the left edge, where it reads the
  // fill and not the icon.
  test::Pixel corner() { return h.pixel_at("loop", 3, 14); }
};

TEST_P(IconButtonFixture, ColoursOfEachState) {
  const test::Pixel surface = test::opaque(kSurface);
  struct Case {
    bool selected, disabled;
    Hsla icon;
    std::optional<Hsla> fill;
  };
  // No fill means the bare surface is expected. Disabling fades the icon to 45 % of the muted
  // colour whether or not the button is selected, and leaves the 12 % fill of a selected one in
  // place.
  const Case cases[] = {
      {false, false, muted(), std::nullopt},
      {true, false, foreground(), foreground().opacity(0.12f)},
      {false, true, muted().opacity(0.45f), std::nullopt},
      {true, true, muted().opacity(0.45f), foreground().opacity(0.12f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "selected " << c.selected << " disabled " << c.disabled);
    show([&] { return IconButton("loop", "repeat").with_selected(c.selected).with_disabled(c.disabled); });
    EXPECT_EQ(h.bounds("loop").size, (Size{28, 28}));
    EXPECT_EQ(h.style("loop")->text.color, c.icon);
    EXPECT_PIXEL_NEAR(corner(), c.fill ? test::over(*c.fill, surface) : surface);
    test::mouse_move(h, test::centre(h, "loop"));
    // Hover replaces the resting fill instead of adding to it: an enabled, selected button goes
    // from 12 % down to 7 %. A disabled one keeps what it had at rest.
    const std::optional<Hsla> hovered = c.disabled ? c.fill : std::optional(foreground().opacity(0.07f));
    EXPECT_PIXEL_NEAR(corner(), hovered ? test::over(*hovered, surface) : surface);
    test::mouse_down(h, test::centre(h, "loop"));
    const std::optional<Hsla> pressed = c.disabled ? c.fill : std::optional(foreground().opacity(0.12f));
    EXPECT_PIXEL_NEAR(corner(), pressed ? test::over(*pressed, surface) : surface);
    test::mouse_up(h, test::centre(h, "loop"));
    // The cases share one harness, so the pointer has to leave or the next case's resting colours
    // would be read while hovered.
    test::mouse_move(h, {1, 1});
  }
}

TEST_P(IconButtonFixture, NoTooltipAfterAPressUntilThePointerLeftAndCameBack) {
  show([&] { return IconButton("loop", "repeat").with_tip({"Loop", {}, "cmd-l", {}}); });
  const Point over = test::centre(h, "loop");
  test::mouse_move(h, over);
  h.advance(600ms);
  EXPECT_TRUE(h.find("loop.tooltip-card"));
  test::mouse_down(h, over);
  test::mouse_up(h, over);
  EXPECT_FALSE(h.find("loop.tooltip-card"));
  // Moving by one pixel inside the button is not a fresh entry: even a full second later the press
  // still holds the tooltip back.
  test::mouse_move(h, {over.x + 1, over.y});
  h.advance(1s);
  EXPECT_FALSE(h.find("loop.tooltip-card"));
  test::mouse_move(h, {1, 1});
  test::mouse_move(h, over);
  h.advance(600ms);
  EXPECT_TRUE(h.find("loop.tooltip-card"));
  // A press takes no focus.
  test::mouse_down(h, over);
  // Passes when nothing has focus, or when the innermost focused node is some other element.
  EXPECT_TRUE(focus_path(h.window()).empty() ||
              h.window().frame()->nodes()[static_cast<std::size_t>(focus_path(h.window()).back())].id != "loop");
  EXPECT_FALSE(h.find("loop")->element->interactivity->accessibility);
}

TEST_P(IconButtonFixture, APlainLabelWinsOverTheTipAndShowsTheBinding) {
  // The tip below carries no shortcut text, so the keystroke shown can come only from this binding
  // of the action.
  add_key_bindings(h.app(), {*KeyBinding::make("cmd-l", Loop{}, "")});
  show([&] { return IconButton("loop", "repeat").with_label("Loop").with_tip({"Loop rich", {}, {}, {}}).with_action(Loop{}); });
  test::mouse_move(h, test::centre(h, "loop"));
  h.advance(600ms);
  EXPECT_FALSE(h.find("loop.tooltip-card"));
  EXPECT_EQ(h.text("loop.tooltip-label"), "Loop");
  EXPECT_EQ(h.text("loop.tooltip-binding"), ::kbd::format_keystroke("cmd-l"));
}

TEST_P(IconButtonFixture, TheHandlerActsBeforeTheActionAndDisabledButtonsDoNothing) {
  show([&] {
    return IconButton("loop", "repeat").with_action(Loop{}).with_on_click([this](const ClickEvent&, ViewContext&) { ++handled; });
  });
  test::click(h, "loop");
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(dispatched, 0);

  // Without a click handler the same click reaches the action, which the handler above had kept
  // from being dispatched.
  show([&] { return IconButton("loop", "repeat").with_action(Loop{}); });
  test::click(h, "loop");
  EXPECT_EQ(dispatched, 1);

  // The count stays at 1 from the click before: a disabled button adds nothing to it.
  show([&] { return IconButton("loop", "repeat").with_action(Loop{}).with_disabled(true); });
  test::click(h, "loop");
  EXPECT_EQ(dispatched, 1);
}

INSTANTIATE_TEST_SUITE_P(Appearances, IconButtonFixture, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });

}  // namespace
}  // namespace ui::widgets
