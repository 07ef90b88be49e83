/*
 * Draws real buttons in a harness and checks their pixels, styles, focus and activation, each test
 * once in light and once in dark. Most tests put a single button on a grey surface through `show`,
 * drive it with simulated mouse or key input, and compare sampled pixels with colours blended from
 * the palette. Activations are counted in `clicks`, which starts at zero for each test. Hover,
 * press and focus carry over from one step to the next, so the order of the input matters.
 */
#include "widgets/button.h"

#include "ui/input/dispatch.h"
#include "ui/keymap/keystroke_glyphs.h"
#include "ui/kit/root.h"
#include "ui/kit/text_input.h"
#include "ui/test/input.h"
#include "widgets/tests/pixels.h"
#include "widgets/testing/widget_harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace ui::components::button {
namespace {

using namespace std::chrono_literals;
using test::over;

// A middle grey can be both lightened and darkened, so translucent white and translucent black
// layers each leave a measurable change.
const Hsla kSurface = rgb(0x7f7f7f);

std::string focused_id(test::Harness& h) {
  // The path holds node indexes of the current frame and its last entry is the focused element. An
  // empty path means nothing is focused and gives an empty id.
  const std::vector<int> path = focus_path(h.window());
  return path.empty() ? "" : h.window().frame()->nodes()[static_cast<std::size_t>(path.back())].id;
}

struct ButtonFixture : ::testing::TestWithParam<bool> {
  test::WidgetHarness h{GetParam()};
  int clicks = 0;

  // The view keeps a copy of `make` and calls it again on later redraws, so whatever `make`
  // captures by reference must live until another view is shown.
  void show(std::function<Button()> make, Size size = {400, 200}) {
    h.render([make](ViewContext&) {
      return kit::root().bg(kSurface).p(40).items_start().child(make()).into_any_element();
    }, size);
  }
  ActivateFn counter() {
    return [this](ViewContext&) { ++clicks; };
  }
  // Samples the fill 4 px in from the left edge at half height, away from the label, so that the
  // reading is not mixed with text.
  test::Pixel inside(const char* id) { return h.pixel_at(id, 4, h.bounds(id).size.height / 2); }
};

TEST_P(ButtonFixture, FillHoverAndPressedOfEveryVariant) {
  const UiPalette& p = h.palette();
  struct Case {
    ButtonVariant variant;
    test::Pixel rest, hovered, pressed;
  };
  const test::Pixel surface = test::opaque(kSurface);
  // Expected colours are built from the bottom layer up. The translucent hover and pressed colours
  // of Secondary lie on its popover fill, those of Ghost directly on the surface, while Danger
  // fades its own fill to 0.9 and 0.8.
  const Case cases[] = {
      {ButtonVariant::Primary, test::opaque(p.primary), test::opaque(p.primary_hover), test::opaque(p.primary_active)},
      {ButtonVariant::Secondary, test::opaque(p.popover_background), over(p.hover_background, test::opaque(p.popover_background)),
       over(p.pressed_background, test::opaque(p.popover_background))},
      {ButtonVariant::Ghost, surface, over(p.hover_background, surface), over(p.pressed_background, surface)},
      {ButtonVariant::Danger, over(p.danger, surface), over(p.danger.opacity(0.9f), surface),
       over(p.danger.opacity(0.8f), surface)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.variant));
    show([&] { return Button("apply", "Apply").with_variant(c.variant).with_on_click(counter()); });
    EXPECT_PIXEL_NEAR(inside("apply"), c.rest);
    EXPECT_EQ(h.style("apply")->text.color,
              c.variant == ButtonVariant::Primary  ? p.primary_foreground
              : c.variant == ButtonVariant::Danger ? p.on_danger
                                                   : p.text);
    // Rest, hover and press are read in this order because each input leaves the button in the
    // state the next check needs.
    test::mouse_move(h, test::centre(h, "apply"));
    EXPECT_PIXEL_NEAR(inside("apply"), c.hovered);
    test::mouse_down(h, test::centre(h, "apply"));
    EXPECT_PIXEL_NEAR(inside("apply"), c.pressed);
    test::mouse_up(h, test::centre(h, "apply"));
    // Moves the pointer into the padding around the button; left in place, it would make the next
    // variant start out hovered.
    test::mouse_move(h, {1, 1});
  }
  // One press and release for each of the four variants.
  EXPECT_EQ(clicks, 4);
}

TEST_P(ButtonFixture, SecondaryHoverIsTheHoverColourOverThePopoverColour) {
  show([&] { return Button("apply", "Apply").with_variant(ButtonVariant::Secondary).with_on_click(counter()); });
  test::mouse_move(h, test::centre(h, "apply"));
  // Fixed numbers instead of palette values, so that a change to the palette itself is noticed
  // too.
  EXPECT_PIXEL_NEAR(inside("apply"), GetParam() ? (test::Pixel{0x39, 0x39, 0x3d, 255}) : (test::Pixel{0xf1, 0xf1, 0xf2, 255}));
}

TEST_P(ButtonFixture, SecondaryShadowsPerMode) {
  show([&] { return Button("apply", "Apply").with_variant(ButtonVariant::Secondary); });
  const std::vector<BoxShadow> expected =
      GetParam() ? std::vector<BoxShadow>{{white().with_alpha(0.06f), {0, 0}, 0, 1}}
                 : std::vector<BoxShadow>{{black().with_alpha(0.06f), {0, 1}, 2, 0}, {black().with_alpha(0.05f), {0, 0}, 0, 1}};
  EXPECT_EQ(h.style("apply")->box.shadows, expected);
  // One pixel outside the left edge, where a shadow with a spread of 1 px and no blur is drawn.
  const test::Pixel ring = h.pixel_at("apply", -1, h.bounds("apply").size.height / 2);
  const test::Pixel surface = test::opaque(kSurface);
  if (GetParam()) {
    EXPECT_PIXEL_NEAR(ring, over(white().with_alpha(0.06f), surface));
  } else {
    // The hairline, darkened a little more by the soft shadow beneath it.
    EXPECT_LE(ring.r, over(black().with_alpha(0.05f), surface).r);
    // 0.11 is the two shadow alphas added together. On a surface of 127 that gives about 127 ×
    // 0.89 = 113, and the hairline alone about 127 × 0.95 = 121, so red must lie between the two.
    EXPECT_GE(ring.r, over(black().with_alpha(0.11f), surface).r);
  }
}

TEST_P(ButtonFixture, TheFocusRingShowsOnlyAfterKeyInput) {
  const UiPalette& p = h.palette();
  show([&] { return Button("apply", "Apply").with_on_click(counter()); });
  const float mid = h.bounds("apply").size.height / 2;
  const test::Pixel surface = test::opaque(kSurface);
  EXPECT_PIXEL_NEAR(h.pixel_at("apply", -1, mid), surface);
  test::press(h, "tab");
  ASSERT_EQ(focused_id(h), "apply");
  // Going outwards, the ring is a gap in the background colour (read at 1 px), then the ring
  // colour (3 px), then the plain surface again (5 px).
  EXPECT_PIXEL_NEAR(h.pixel_at("apply", -1, mid), test::opaque(p.background));
  EXPECT_PIXEL_NEAR(h.pixel_at("apply", -3, mid), over(p.focus_ring, surface));
  EXPECT_PIXEL_NEAR(h.pixel_at("apply", -5, mid), surface);
  // A press focuses nothing new and hides the ring.
  test::click(h, "apply");
  EXPECT_PIXEL_NEAR(h.pixel_at("apply", -3, mid), surface);
}

TEST_P(ButtonFixture, DisabledButtonsAreDimmedAndInert) {
  const UiPalette& p = h.palette();
  show([&] {
    return Button("apply", "Apply").with_disabled(true).with_on_click(counter()).with_tip({"Apply", {}, {}, {}});
  });
  EXPECT_EQ(h.style("apply")->box.opacity, 0.4f);
  // The opacity applies to the whole button, so the surface shows through its primary fill. The
  // same value is expected again with the pointer over it, which rules out a hover colour.
  EXPECT_PIXEL_NEAR(inside("apply"), over(p.primary.opacity(0.4f), test::opaque(kSurface)));
  const Point centre = test::centre(h, "apply");
  test::mouse_move(h, centre);
  EXPECT_PIXEL_NEAR(inside("apply"), over(p.primary.opacity(0.4f), test::opaque(kSurface)));
  EXPECT_FALSE(h.style("apply")->box.background.kind == Background::Kind::None);
  EXPECT_FALSE(h.find("apply")->element->interactivity->cursor);
  // Time has to be advanced by hand for the delayed tip to appear.
  h.advance(600ms);
  EXPECT_TRUE(h.find("apply.tooltip-card"));  // the tip still shows
  test::click(h, "apply");
  // A disabled button takes focus when clicked, as the text field test below shows, so this Enter
  // does reach the button and must be ignored by it.
  test::press(h, "enter");
  EXPECT_EQ(clicks, 0);
}

TEST_P(ButtonFixture, EnterAndSpaceWithoutModifiersActivate) {
  show([&] { return Button("apply", "Apply").with_on_click(counter()); });
  // Keys go to the focused element, so without this Tab no case would reach the button.
  test::press(h, "tab");
  struct Case {
    const char* keys;
    int activations;
  };
  const Case cases[] = {{"enter", 1}, {"space", 1}, {"shift-enter", 0}, {"cmd-enter", 0},
                        {"ctrl-space", 0}, {"shift-space", 0}, {"alt-enter", 0}, {"a", 0}};
  for (const Case& c : cases) {
    const int before = clicks;
    test::press(h, c.keys);
    EXPECT_EQ(clicks - before, c.activations) << c.keys;
  }
  KeyDownEvent held{{{}, "enter"}, "", true};
  test::press(h, held);
  test::press(h, held);
  // Plain Enter and plain Space gave one each, and the two held Enter events add two more: a
  // repeated key activates again.
  EXPECT_EQ(clicks, 4);
}

TEST_P(ButtonFixture, AClickLeavesFocusInATextField) {
  // The view reads both flags by reference. Changing them has no effect until the window is
  // refreshed and drawn again.
  bool with_handler = true;
  bool disabled = false;
  h.render([&](ViewContext& cx) {
    const auto input = kit::use_text_input("name", cx);
    Button button = Button("apply", "Apply").with_disabled(disabled);
    if (with_handler) button.on_click = counter();
    return kit::root().child(kit::text_input("name", input, cx).w(200)).child(std::move(button)).into_any_element();
  });
  test::click(h, "name");
  // The id is read back rather than assumed, as the focused element may be a part inside the
  // field.
  const std::string field = focused_id(h);
  ASSERT_FALSE(field.empty());
  test::click(h, "apply");
  EXPECT_EQ(focused_id(h), field);
  EXPECT_EQ(clicks, 1);

  // First a button without a handler, then a disabled one with a handler. Neither can be
  // activated, and a click on either takes the focus from the field, unlike a click on a working
  // button.
  for (const auto& [handler, off] : {std::pair{false, false}, std::pair{true, true}}) {
    with_handler = handler;
    disabled = off;
    h.app().refresh_windows();
    h.run_until_idle();
    test::click(h, "name");
    test::click(h, "apply");
    EXPECT_EQ(focused_id(h), "apply") << "handler " << handler << " disabled " << off;
  }
  EXPECT_EQ(clicks, 1);
}

TEST_P(ButtonFixture, AFullWidthButtonCutsItsLabelAndANormalOneGrows) {
  const std::string label = "Apply the effect to every selected track";
  h.render([&](ViewContext&) {
    return div()
        .size_full()
        .flex_col()
        .items_start()
        .child(div().w(120).flex_row().child(Button("full", label).with_full_width(true)))
        .child(div().w(120).flex_row().child(Button("grows", label)))
        .into_any_element();
  });
  EXPECT_EQ(h.bounds("full").size.width, 120);
  // The label must fit between paddings of 10 px on each side: 120 - 20 = 100, with 1 px allowed
  // for rounding.
  EXPECT_LT(h.bounds("full.label").size.width, 120 - 2 * 10 + 1);
  EXPECT_EQ(h.style("full.label")->text.overflow, TextOverflow::Ellipsis);
  // Its parent is also 120 px wide, so a width above 200 shows that the button neither shrinks nor
  // cuts its label. The height of 28 shows that the label did not wrap.
  EXPECT_GT(h.bounds("grows").size.width, 200);
  EXPECT_EQ(h.bounds("grows").size.height, 28);
}

TEST_P(ButtonFixture, SizesAndTheRoleNamedByTheLabel) {
  struct Case {
    ButtonSize size;
    float height, text_size;
  };
  for (const Case c : {Case{ButtonSize::Small, 28, 12}, Case{ButtonSize::Medium, 32, 13}, Case{ButtonSize::Large, 40, 13}}) {
    show([&] { return Button("apply", "Apply").with_size(c.size).with_icon("check"); });
    EXPECT_EQ(h.bounds("apply").size.height, c.height);
    EXPECT_EQ(h.style("apply")->text.size, c.text_size);
    EXPECT_EQ(h.style("apply")->text.weight, 500);
  }
  // Read from the last button shown, the large one. Its icon must not become part of the
  // accessible name.
  const Accessibility& a = *h.find("apply")->element->interactivity->accessibility;
  EXPECT_EQ(a.role, AccessibleRole::Button);
  EXPECT_EQ(a.name, "Apply");
}

TEST_P(ButtonFixture, ShortcutChipsAreTintedOnlyOnPrimaryAndDanger) {
  const UiPalette& p = h.palette();
  const test::Pixel surface = test::opaque(kSurface);
  struct Case {
    ButtonVariant variant;
    test::Pixel chip;
  };
  // On Danger and Primary the chip is a 0.2 tint of the button's own text colour over its fill; on
  // Ghost it is the neutral fill over the surface.
  const Case cases[] = {
      {ButtonVariant::Danger, over(p.on_danger.opacity(0.2f), over(p.danger, surface))},
      {ButtonVariant::Primary, over(p.primary_foreground.opacity(0.2f), test::opaque(p.primary))},
      {ButtonVariant::Ghost, over(p.subtle_fill, surface)},
  };
  for (const Case& c : cases) {
    show([&] { return Button("apply", "Apply").with_variant(c.variant).with_shortcut("cmd-enter"); });
    EXPECT_EQ(h.text("apply.shortcut"), ::kbd::format_keystroke("cmd-enter"));
    // Read 1 px in from the chip's left edge, so that the fill is measured and not a glyph.
    EXPECT_PIXEL_NEAR(h.pixel_at("apply.shortcut", 1, 9), c.chip) << static_cast<int>(c.variant);
  }
}

// The parameter is the `dark` flag passed to the harness, and the generated test names say which
// appearance failed.
INSTANTIATE_TEST_SUITE_P(Appearances, ButtonFixture, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });

}  // namespace
}  // namespace ui::components::button
