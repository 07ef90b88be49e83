/*
 * Renders the shell's search field in a test window and checks its layout, hint, trailing element,
 * focus and colours. Each test builds its view with search_view, renders it through a harness and
 * then looks up the parts by ids that start with the field's own id, such as "search.frame" and
 * "search.hint.text". Positions are worked out from the border, padding and gaps, so a change to
 * the layout needs the sums here changed too.
 */
#include "shell/search_field.h"

#include <gtest/gtest.h>

#include "ui/kit/theme.h"
#include "ui/test/harness.h"
#include "ui/test/input.h"
#include "widgets/appearance.h"
#include "widgets/kbd.h"

namespace shell {
namespace {

struct Field {
  std::string hint = "Search tasks and files";
  bool show_hint = true;
  bool with_glyph = false;
};

ui::RootView search_view(Field field) {
  // Captures the field by value, because the view may be called after search_view has returned.
  return [field](ui::ViewContext& cx) {
    const ui::ElementId id("search");
    std::optional<ui::AnyElement> trailing;
    if (field.with_glyph) trailing = ui::components::kbd::Kbd{.text = "⌘K", .color = {}}.into_any_element();
    // The padding of 20 on each side places the frame at (20, 20) and makes it 40 narrower than
    // the window: 320 wide in a window of 360.
    return ui::div()
        .id("root")
        .p(20)
        .child(shell_search_field(id, ui::kit::use_text_input(id, cx), field.hint, field.show_hint,
                                  std::move(trailing), cx))
        .into_any_element();
  };
}

// Joins the lines of the holder's first child. An unknown id or a holder without children gives an
// empty string.
std::string shown_text(ui::test::Harness& h, std::string_view id) {
  const ui::FrameNode* holder = h.find(id);
  if (!holder || holder->children.empty()) return {};
  const ui::FrameNode& text = h.window().frame()->nodes()[static_cast<std::size_t>(holder->children.front())];
  std::string shown;
  for (const ui::TextLine& line : text.text().lines) shown += line.text();
  return shown;
}

TEST(ShellSearchField, TheFrameAndItsPartsSitWhereTheLayoutSays) {
  ui::test::Harness h;
  h.render(search_view({}), {360, 100});
  const ui::Bounds frame = h.bounds("search.frame");
  EXPECT_EQ(frame.origin, (ui::Point{20, 20}));
  EXPECT_EQ(frame.size, (ui::Size{320, 32}));
  const ui::Bounds icon = h.bounds("search.icon");
  EXPECT_EQ(icon.size, (ui::Size{16, 16}));
  // Across, the border of 1 and the padding of 10 lead to x = 31. Down, the icon of 16 is centred
  // in the height of 32, which leaves 8 above it.
  EXPECT_EQ(icon.origin, (ui::Point{20 + 1 + 10, 20 + 8}));
  const ui::Bounds input = h.bounds("search.input");
  // After the icon comes a gap of 6, so the input starts at 31 + 16 + 6 = 53. It ends at 20 + 320
  // - 1 - 10 = 329.
  EXPECT_EQ(input.origin.x, icon.origin.x + 16 + 6);
  EXPECT_EQ(input.origin.x + input.size.width, frame.origin.x + frame.size.width - 1 - 10)
      << "without a trailing element the input reaches the right padding";
  EXPECT_EQ(h.bounds("search.hint"), input) << "the hint covers the input area";
  EXPECT_EQ(h.bounds("search.hint.text").origin.x, input.origin.x);
  EXPECT_EQ(shown_text(h, "search.hint.text"), "Search tasks and files");

  const std::optional<ui::test::ComputedStyle> style = h.style("search.input");
  ASSERT_TRUE(style.has_value());
  EXPECT_EQ(style->text.size, 13);
  EXPECT_EQ(style->text.line_height, 18);
  EXPECT_EQ(style->text.weight, 400);
  EXPECT_EQ(h.find("search.trailing"), nullptr);

  // Rendering again in the same harness shows that the hint goes away when it is no longer wanted.
  h.render(search_view({.show_hint = false}), {360, 100});
  EXPECT_EQ(h.find("search.hint"), nullptr);
}

TEST(ShellSearchField, ALongHintEndsInAnEllipsisAndKeepsTheFrame) {
  ui::test::Harness h;
  const std::string hint = "Search every task, guide, sample, template and recent file on this computer";
  h.render(search_view({.hint = hint}), {200, 100});
  const std::string shown = shown_text(h, "search.hint.text");
  // Sizes here are in bytes, and the ellipsis takes three of them in UTF-8.
  ASSERT_GE(shown.size(), std::string_view("…").size());
  EXPECT_TRUE(shown.ends_with("…")) << shown;
  EXPECT_LT(shown.size(), hint.size());
  EXPECT_EQ(h.bounds("search.frame").size, (ui::Size{160, 32}));
  EXPECT_EQ(h.bounds("search.hint.text").size.height, 18) << "one line";
}

TEST(ShellSearchField, TheTrailingGlyphKeepsItsNaturalWidthAtTheRightEnd) {
  // Measures the glyph by itself in a row, where it is not stretched, to have a width to compare
  // with the one inside the field.
  ui::test::Harness alone;
  alone.render([](ui::ViewContext&) {
    return ui::div()
        .id("root")
        .flex_row()
        .child(ui::div().id("glyph").child(ui::components::kbd::Kbd{.text = "⌘K", .color = {}}.into_any_element()))
        .into_any_element();
  });
  const float natural = alone.bounds("glyph").size.width;
  ASSERT_GT(natural, 0);

  ui::test::Harness h;
  h.render(search_view({.with_glyph = true}), {360, 100});
  const ui::Bounds frame = h.bounds("search.frame");
  const ui::Bounds trailing = h.bounds("search.trailing");
  EXPECT_EQ(trailing.size.width, natural);
  EXPECT_EQ(trailing.origin.x + trailing.size.width, frame.origin.x + frame.size.width - 1 - 10);
  const ui::Bounds input = h.bounds("search.input");
  // The input gives up room for the trailing element and for a gap of 6 before it.
  EXPECT_EQ(input.origin.x + input.size.width + 6, trailing.origin.x);
}

TEST(ShellSearchField, APressOnTheHintFocusesTheInput) {
  ui::test::Harness h;
  h.render(search_view({}), {360, 100});
  // The hint covers the input, so a press there lands on the hint and must still reach the input.
  // Typing proves the focus: "a b" stands for two key presses, a and then b, and the text reads
  // "ab".
  ui::test::click(h, "search.hint.text");
  ui::test::press(h, "a b");
  EXPECT_EQ(shown_text(h, "search.text"), "ab");
}

TEST(ShellSearchField, ColoursFollowTheAppearance) {
  ui::test::Harness h;
  // Goes back to light at the end, to show that no dark colour stays behind in a field already
  // drawn.
  for (const bool dark : {false, true, false}) {
    SCOPED_TRACE(dark);
    ui::set_theme_mode(dark, h.app());
    h.render(search_view({}), {360, 100});
    const ui::UiPalette& palette = ui::theme_colors(h.app());
    ASSERT_EQ(palette.is_dark, dark);
    const auto& frame = h.style("search.frame")->box;
    EXPECT_EQ(frame.background.color, ui::kit::theme_color(h.app(), ui::kit::ThemeColor::Background));
    EXPECT_EQ(frame.border_color, ui::kit::theme_color(h.app(), ui::kit::ThemeColor::InputBorder));
    EXPECT_EQ(h.style("search.icon")->text.color, palette.tertiary_text);
    EXPECT_EQ(h.style("search.hint.text")->text.color, palette.tertiary_text);
    EXPECT_EQ(h.style("search.input")->text.color, palette.text);
    EXPECT_EQ(h.style("search")->text.color, palette.text) << "the typed text";
  }
  // The loop compares the field only with the current palette and would pass if both palettes were
  // alike, so this checks that their text colours differ.
  ui::set_theme_mode(false, h.app());
  const ui::Hsla light_text = ui::theme_colors(h.app()).text;
  ui::set_theme_mode(true, h.app());
  EXPECT_NE(ui::theme_colors(h.app()).text, light_text);
}

}  // namespace
}  // namespace shell
