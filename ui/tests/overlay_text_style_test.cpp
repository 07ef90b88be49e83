// An overlay looks the same wherever it opens: a menu or tooltip opened from inside a row with a
// large text style is drawn in the window's text style, as when opened from a plain row.

#include "ui/keymap/keymap.h"
#include "ui/kit/menu.h"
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

std::vector<MenuItem> items(ViewContext&) {
  return {MenuItem::with_handler("Rename marker", nullptr), MenuItem::with_handler("Delete marker", nullptr)};
}

struct OpenerCase {
  std::string name;
  // The opener of the overlay `id`, drawn in the row.
  std::function<AnyElement(const std::string& id, ViewContext&)> opener;
  std::function<void(test::Harness&, const std::string& id)> open;
  // The element holding the overlay's first text, and the box whose height the test compares.
  std::function<std::string(const std::string& id)> text_holder;
  std::function<std::string(const std::string& id)> row;
};

std::vector<OpenerCase> opener_cases() {
  const auto first_row = [](const std::string& id) { return id + ".item-0"; };
  const auto first_label = [](const std::string& id) { return id + ".item-0.label"; };
  return {
      {"context_menu",
       [](const std::string& id, ViewContext& cx) {
         return context_menu(id, div().id(id + "-lane").w(300).h(60), items, cx).into_any_element();
       },
       [](test::Harness& h, const std::string& id) {
         const Point at = test::centre(h, id + "-lane");
         test::mouse_down(h, at, MouseButton::Right);
         test::mouse_up(h, at, MouseButton::Right);
       },
       first_label, first_row},
      {"dropdown_menu", [](const std::string& id, ViewContext& cx) { return dropdown_menu(id, "Markers", items, cx).into_any_element(); },
       [](test::Harness& h, const std::string& id) { test::click(h, id + ".trigger"); }, first_label, first_row},
      {"tooltip",
       [](const std::string& id, ViewContext& cx) {
         return with_tooltip(id, div().id(id).size(40),
                             [](const ElementId& owner, ViewContext& c) { return plain_tooltip(owner, "Rename marker", nullptr, c); }, cx)
             .into_any_element();
       },
       [](test::Harness& h, const std::string& id) {
         test::mouse_move(h, test::centre(h, id));
         h.advance(600ms);
       },
       [](const std::string& id) { return id + ".tooltip-label"; }, [](const std::string& id) { return id + ".tooltip"; }},
  };
}

void PrintTo(const OpenerCase& opener, std::ostream* out) { *out << opener.name; }

struct OverlayTextStyle : ::testing::TestWithParam<OpenerCase> {
  test::Harness h;

  // The text style of the overlay's first text and the height of its row, opened from `id`.
  std::pair<TextStyle, float> opened_from(const std::string& id) {
    GetParam().open(h, id);
    const FrameNode* holder = h.find(GetParam().text_holder(id));
    const FrameNode* row = h.find(GetParam().row(id));
    EXPECT_TRUE(holder && row) << "the overlay did not open from " << id;
    if (!holder || !row || holder->children.empty()) return {};
    const FrameNode& text = h.window().frame()->nodes()[static_cast<std::size_t>(holder->children.front())];
    EXPECT_EQ(text.kind(), ElementKind::Text);
    const std::pair<TextStyle, float> seen{text.text_style, row->bounds.size.height};
    test::press(h, "escape");
    test::mouse_move(h, {790, 590});
    return seen;
  }
};

TEST_P(OverlayTextStyle, TheSameOverlayFromALargeRoleAndFromThePlainStyleLooksTheSame) {
  h.render([](ViewContext& cx) {
    return div()
        .size_full()
        .flex_col()
        .gap(120)
        .child(div().id("large-row").text_size(30).line_height(36).font_weight(700).italic().child(GetParam().opener("large", cx)))
        .child(div().id("plain-row").child(GetParam().opener("plain", cx)))
        .into_any_element();
  });
  const auto [large, large_height] = opened_from("large");
  const auto [plain, plain_height] = opened_from("plain");
  EXPECT_EQ(large.size, plain.size);
  EXPECT_EQ(large.resolved_line_height(), plain.resolved_line_height());
  EXPECT_EQ(large.weight, plain.weight);
  EXPECT_EQ(large.italic, plain.italic);
  EXPECT_EQ(large_height, plain_height);
  EXPECT_NE(large.size, 30);  // the opener's style reaches no overlay
}

INSTANTIATE_TEST_SUITE_P(Overlays, OverlayTextStyle, ::testing::ValuesIn(opener_cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace ui::kit
