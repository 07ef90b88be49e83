/*
 * Lays out element trees and compares the boxes, text lines and ids that result. lay_out hands a
 * tree to Frame::build with a measurer of fixed advance, so expected widths can be worked out by
 * hand, and Laid finds the placed nodes by id. A table covers flex placement; single tests cover
 * line breaks, the cut with an ellipsis, inherited style, hidden elements, scrolling and id paths.
 * The test of the longest cut prefix calls layout_text itself, with a measurer whose characters
 * differ in width.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/element.h"
#include "ui/frame.h"
#include "ui/tests/fixed_advance_measurer.h"

namespace ui {
namespace {

// Owns the frame, so node pointers taken from it are good only while this object lives.
struct Laid {
  std::unique_ptr<Frame> frame;
  // An id that is not found records a failure and gives empty bounds instead of following a null
  // pointer, so the remaining checks of the case still run.
  Bounds operator[](std::string_view id) const {
    const FrameNode* node = frame->find(id);
    EXPECT_NE(node, nullptr) << id;
    return node ? node->bounds : Bounds{};
  }
};

// The default viewport matters to the expected numbers: a root without a width of its own fills
// the 400 px. The measurer is static, so the pointer handed to build stays valid after the call.
Laid lay_out(AnyElement root, Size viewport = {400, 300}) {
  static testing::FixedAdvanceMeasurer measurer;
  return {Frame::build(std::move(root), {viewport, &measurer})};
}

Div box(const char* id, float w, float h) { return div().id(id).w(w).h(h); }

struct Expected {
  const char* id;
  Bounds bounds;
};

// build is a function so that the tree is made inside the running test, and the move into lay_out
// uses up a fresh one.
struct LayoutCase {
  const char* name;
  std::function<AnyElement()> build;
  std::vector<Expected> expected;
};

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class LayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTable, PlacesEveryBox) {
  const LayoutCase& c = GetParam();
  Laid laid = lay_out(c.build());
  for (const Expected& e : c.expected) {
    const Bounds b = laid[e.id];
    // The comparison allows for float rounding; the height from an aspect ratio, 160 / 1.6f, need
    // not come out exact.
    EXPECT_FLOAT_EQ(b.origin.x, e.bounds.origin.x) << e.id << " x";
    EXPECT_FLOAT_EQ(b.origin.y, e.bounds.origin.y) << e.id << " y";
    EXPECT_FLOAT_EQ(b.size.width, e.bounds.size.width) << e.id << " width";
    EXPECT_FLOAT_EQ(b.size.height, e.bounds.size.height) << e.id << " height";
  }
}

// Sizes that are not finite count as zero: a NaN width with infinite padding takes no room, and
// after a NaN gap the next box still starts at 0.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Expected boxes are {{x, y}, {width, height}} in the coordinates of the whole frame, not of the
// parent. In padding_border_and_margin the child starts at 5 + 2 + 3 = 10 and is 400 - 2 * 10 =
// 380 wide. In the centred case the free space is halved on each axis: (100 - 20) / 2 = 40 and (50
// - 10) / 2 = 20. The lambda at the end names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Flex, LayoutTable,
    ::testing::Values(
        LayoutCase{"gap_between_row_items",
                   [] {
                     // The gap goes between items only: b starts at 10 + 8 = 18 and c at 18 + 10 +
                     // 8 = 36.
                     return div().flex_row().gap(8).child(box("a", 10, 10)).child(box("b", 10, 10)).child(box("c", 10, 10));
                   },
                   {{"a", {{0, 0}, {10, 10}}}, {"b", {{18, 0}, {10, 10}}}, {"c", {{36, 0}, {10, 10}}}}},
        LayoutCase{"grow_from_zero_basis_shares_equally",
                   [] {
                     // From a basis of zero the 300 px split into three equal parts. min_w(0) lets
                     // b be narrower than its 250 px child; its content would otherwise hold it
                     // open.
                     return div().flex_row().w(300).h(20)
                         .child(div().id("a").flex_1())
                         .child(div().id("b").flex_1().child(div().w(250).h(5)).min_w(0))
                         .child(div().id("c").flex_1());
                   },
                   {{"a", {{0, 0}, {100, 20}}}, {"b", {{100, 0}, {100, 20}}}, {"c", {{200, 0}, {100, 20}}}}},
        LayoutCase{"shrink_stops_at_min_width",
                   [] {
                     // The items are 100 px too wide together. Even shrinking would give 50 each,
                     // but a stops at 80, so b has to give up the rest and ends at 20.
                     return div().flex_row().w(100).h(10)
                         .child(div().id("a").w(100).h(10).min_w(80))
                         .child(div().id("b").w(100).h(10));
                   },
                   {{"a", {{0, 0}, {80, 10}}}, {"b", {{80, 0}, {20, 10}}}}},
        LayoutCase{"squeezed_label_keeps_twenty_pixels",
                   [] {
                     // The row is only 10 px wide, so the label runs past it rather than going
                     // below its minimum.
                     return div().flex_row().w(10).h(20).child(
                         div().id("label").relative_position().min_w(20).overflow_hidden().whitespace_nowrap().text_ellipsis()
                             .child("a long status text"));
                   },
                   {{"label", {{0, 0}, {20, 20}}}}},
        LayoutCase{"absolute_thumb_with_fraction_inset_and_negative_margin",
                   [] {
                     // The padding puts the track at 10, 10. The thumb lies at 10 + 0.25 * 200 - 8
                     // = 52, as the fraction is taken of the track's width. Absolute children take
                     // no room in the flow, so "after" starts at the track's own corner.
                     return div().p(10).child(
                         div().id("track").relative_position().w(200).h(18)
                             .child(div().id("rail").absolute().left(0).right(0).top(7).h(4))
                             .child(div().id("thumb").absolute().left(relative(0.25f)).ml(-8).top(1).size(16))
                             .child(box("after", 10, 10)));
                   },
                   {{"track", {{10, 10}, {200, 18}}},
                    {"rail", {{10, 17}, {200, 4}}},
                    {"thumb", {{52, 11}, {16, 16}}},
                    {"after", {{10, 10}, {10, 10}}}}},
        LayoutCase{"wrap_with_gaps_both_ways",
                   [] {
                     // Two items and a gap make 90 px; a third would need 140, so the row wraps
                     // after two. Three lines of 20 px and two gaps of 5 give the height of 70.
                     auto row = div().id("row").flex_row().flex_wrap().w(100).gap_x(10).gap_y(5);
                     for (int i = 0; i < 5; ++i) row = std::move(row).child(div().id(ElementId("i", i)).w(40).h(20));
                     return div().child(std::move(row));
                   },
                   {{"i-0", {{0, 0}, {40, 20}}}, {"i-1", {{50, 0}, {40, 20}}}, {"i-2", {{0, 25}, {40, 20}}},
                    {"i-3", {{50, 25}, {40, 20}}}, {"i-4", {{0, 50}, {40, 20}}}, {"row", {{0, 0}, {100, 70}}}}},
        LayoutCase{"justify_end",
                   [] { return div().flex_row().w(100).justify_end().child(box("a", 30, 10)); },
                   {{"a", {{70, 0}, {30, 10}}}}},
        LayoutCase{"justify_space_between",
                   [] {
                     // The 70 px left over make two gaps of 35, so b starts at 45 and c at 90.
                     return div().flex_row().w(100).justify_between().child(box("a", 10, 10)).child(box("b", 10, 10)).child(box("c", 10, 10));
                   },
                   {{"a", {{0, 0}, {10, 10}}}, {"b", {{45, 0}, {10, 10}}}, {"c", {{90, 0}, {10, 10}}}}},
        LayoutCase{"centred_items_and_justify_centre",
                   [] { return div().flex_row().w(100).h(50).items_center().justify_center().child(box("a", 20, 10)); },
                   {{"a", {{40, 20}, {20, 10}}}}},
        LayoutCase{"wrapped_text_height",
                   // 8 px a character at 16 px: "aaaa bbbb" is 72 px, " cccc" does not fit in 80.
                   [] { return div().w(80).child(div().id("t").line_height(20).child("aaaa bbbb cccc")); },
                   {{"t", {{0, 0}, {80, 40}}}}},
        LayoutCase{"max_width_caps_a_long_card",
                   [] {
                     // 100 words of 32 px with their space: 17 to a line of 544 px, so 6 lines.
                     std::string words;
                     for (int i = 0; i < 100; ++i) words += i ? " abc" : "abc";
                     // The padding of 8 on each side leaves the 544 px for text. Six lines of 20
                     // px plus 16 px of padding make 136, and the card is centred at (1000 - 560)
                     // / 2 = 220.
                     return div().flex_row().w(1000).justify_center().items_start().child(
                         div().id("card").max_w(560).min_w(0).p(8).line_height(20).child(words));
                   },
                   {{"card", {{220, 0}, {560, 136}}}}},
        LayoutCase{"aspect_ratio_gives_height",
                   [] { return div().flex_row().items_start().child(div().id("a").w(160).aspect_ratio(1.6f)); },
                   {{"a", {{0, 0}, {160, 100}}}}},
        LayoutCase{"padding_border_and_margin",
                   [] { return div().p(5).border(2).child(div().id("a").h(10).m(3)); },
                   {{"a", {{10, 10}, {380, 10}}}}},
        LayoutCase{"column_gap_and_stretch",
                   [] { return div().flex_col().w(50).gap(4).child(div().id("a").h(10)).child(div().id("b").h(10)); },
                   {{"a", {{0, 0}, {50, 10}}}, {"b", {{0, 14}, {50, 10}}}}},
        LayoutCase{"non_finite_numbers_count_as_zero",
                   [] { return div().flex_row().gap(kNaN).child(div().id("a").w(kNaN).h(10).p(INFINITY)).child(box("b", 10, 10)); },
                   {{"a", {{0, 0}, {0, 10}}}, {"b", {{0, 0}, {10, 10}}}}},
        LayoutCase{"min_above_max_min_wins",
                   [] { return div().flex_row().child(div().id("a").w(10).min_w(50).max_w(20).h(10)); },
                   {{"a", {{0, 0}, {50, 10}}}}},
        LayoutCase{"fraction_width_and_absolute_fill",
                   [] {
                     // The cover is absolute, so it neither shares the row with the half nor
                     // starts after it.
                     return div().flex_row().w(200).h(40).relative_position()
                         .child(div().id("half").w(relative(0.5f)).h_full())
                         .child(div().id("cover").absolute().size_full());
                   },
                   {{"half", {{0, 0}, {100, 40}}}, {"cover", {{0, 0}, {200, 40}}}}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(TextLayout, CutLineEndsInEllipsisWithinTheBox) {
  Laid laid = lay_out(div().flex_row().w(100).child(
      div().id("label").w(60).overflow_hidden().whitespace_nowrap().text_ellipsis().child("abcdefghijkl")));
  const FrameNode* label = laid.frame->find("label");
  ASSERT_NE(label, nullptr);
  // Text is a node of its own below the element, and children holds indices into the frame's
  // nodes, not pointers.
  const FrameNode& text = laid.frame->nodes()[label->children.front()];
  ASSERT_EQ(text.text().lines.size(), 1u);
  // Six characters of 8 px and the ellipsis make 56 px; a seventh would not fit in 60.
  EXPECT_EQ(text.text().lines[0].text(), "abcdef\u2026");
  EXPECT_LE(text.text().lines[0].width, 60.0f);
  // The cut changes only the drawn line; the node still reports its whole text.
  EXPECT_EQ(laid.frame->text_content(*label), "abcdefghijkl");
}

// A line may break after a hyphen between two letters; a hyphen before a digit or at a word's
// edge keeps its word whole. 8 px a character: 80 px hold ten.
TEST(TextLayout, WrapsAfterAHyphenBetweenLetters) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  // "Pages 120-" would fill the ten characters exactly, so only the rule about digits moves
  // "120-180" down whole. "Lautstärke-" has eleven characters, 88 px, and runs past the box
  // because it offers no earlier place to break. "Voix-off" fits, so its hyphen is not used.
  const Case cases[] = {
      {"Mehrspur-Session", {"Mehrspur-", "Session"}},
      {"Voix-off", {"Voix-off"}},
      {"Mesurer -14 LUFS", {"Mesurer", "-14 LUFS"}},
      {"Pages 120-180", {"Pages", "120-180"}},
      {"Einzel- und Mehrspur", {"Einzel-", "und", "Mehrspur"}},
      {"Lautstärke-Anpassung", {"Lautstärke-", "Anpassung"}},
  };
  for (const Case& c : cases) {
    Laid laid = lay_out(div().w(80).child(div().id("t").child(c.text)));
    const FrameNode* t = laid.frame->find("t");
    ASSERT_NE(t, nullptr);
    std::vector<std::string> lines;
    for (const TextLine& line : laid.frame->nodes()[t->children.front()].text().lines) lines.push_back(line.text());
    EXPECT_EQ(lines, c.lines) << c.text;
  }
}

// Uneven widths: "i" a quarter of the font size, "M" a whole one, every other byte a half.
class UnevenMeasurer final : public TextMeasurer {
 public:
  float advance(std::string_view text, const FontSpec& font) override {
    float width = 0;
    // Counts bytes, not characters: an ellipsis stored as three bytes of UTF-8 is one and a half
    // font sizes wide.
    for (char c : text) width += (c == 'i' ? 0.25f : c == 'M' ? 1.0f : 0.5f) * font.size;
    return width;
  }
  FontMetrics metrics(const FontSpec& font) override { return {font.size * 0.8f, font.size * 0.2f}; }
};

TEST(TextLayout, CutKeepsTheLongestPrefixThatFitsWithTheEllipsis) {
  UnevenMeasurer measurer;
  TextStyle style;
  style.white_space = WhiteSpace::NoWrap;
  style.overflow = TextOverflow::Ellipsis;
  const FontSpec font = font_of(style);
  const float ellipsis = measurer.advance(kEllipsis, font);
  // Narrow and wide letters come in runs, so a cut guessed from the average width would land in
  // the wrong place.
  for (const std::string text : {"MMiiii MMM iiiiiiii MiMiMi", "iiiiiiiiiiiiiiiiiiiiMMMMMMMM",
                                 "MMMMMMMMiiiiiiiiiiiiiiiiii", "a b c d e f g h"}) {
    for (float box = 4; box < measurer.advance(text, font); box += 3) {
      // Text up to half a pixel wider than the box is left out, because the check below expects a
      // cut.
      if (measurer.advance(text, font) <= box + 0.5f) continue;
      std::size_t stop = 0;
      // Finds the expected cut by trying all prefixes; width grows with length, so the last one
      // that fits is the longest. Prefixes are taken by byte, which suits these ASCII texts.
      for (std::size_t length = 1; length <= text.size(); ++length) {
        if (measurer.advance(std::string_view(text).substr(0, length), font) + ellipsis <= box) stop = length;
      }
      while (stop > 0 && text[stop - 1] == ' ') --stop;
      const TextBlock block = layout_text(text, {}, style, std::nullopt, box, measurer);
      ASSERT_EQ(block.lines.size(), 1u);
      // Spaces before the cut are dropped, so the ellipsis follows a letter. When no prefix fits,
      // stop is 0 and the ellipsis stands alone.
      EXPECT_EQ(block.lines[0].text(), text.substr(0, stop) + std::string(kEllipsis)) << text << " in " << box;
    }
  }
}

TEST(TextLayout, StyledRunsKeepTheirWeightAndColour) {
  const Hsla red = rgb(0xff0000);
  // The run covers the first four characters; the rest, with the space, forms a second segment in
  // the container's own style.
  Laid laid = lay_out(div().id("t").child(styled_text("bold plain", {{4, 700.0f, red, std::nullopt}})));
  const FrameNode& text = laid.frame->nodes()[laid.frame->find("t")->children.front()];
  ASSERT_EQ(text.text().lines.size(), 1u);
  const auto& segments = text.text().lines[0].segments;
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_EQ(segments[0].text, "bold");
  EXPECT_EQ(segments[0].font.weight, 700.0f);
  EXPECT_EQ(segments[0].color, red);
  EXPECT_EQ(segments[1].text, " plain");
  EXPECT_EQ(segments[1].font.weight, 400.0f);
}

TEST(TextLayout, TextInheritsFromTheNearestContainerThatSetsIt) {
  Laid laid = lay_out(div().text_size(20).font_weight(650).text_color(rgb(0x00ff00))
                          .child(div().id("inner").text_size_rems(0.75f).child("x")));
  const FrameNode& text = laid.frame->nodes()[laid.frame->find("inner")->children.front()];
  // A rem is 16 px here, so 0.75 gives 12; taken from the inherited 20 px it would be 15. Weight
  // and colour, which the inner element does not set, come from the outer one.
  EXPECT_FLOAT_EQ(text.text_style.size, 12.0f);
  EXPECT_FLOAT_EQ(text.text_style.weight, 650.0f);
  EXPECT_EQ(text.text_style.color, rgb(0x00ff00));
}

TEST(ElementTree, AbsentOptionalChildLeavesChildrenUnchanged) {
  Laid laid = lay_out(div().id("p").child(div()).child(std::optional<AnyElement>()).child(div()));
  // The empty optional adds no node at all, not even an empty one that a gap would count.
  EXPECT_EQ(laid.frame->find("p")->children.size(), 2u);
}

TEST(ElementTree, DuplicateSiblingIdsGetPathsByOrder) {
  Laid laid = lay_out(div().id("list").child(div().id("row")).child(div().id("row")));
  EXPECT_EQ(laid.frame->find_all("row").size(), 2u);
  // The first of two equal ids keeps the plain path; the second gets its number added, counted
  // from 1.
  EXPECT_NE(laid.frame->find_path("list/row"), nullptr);
  EXPECT_NE(laid.frame->find_path("list/row#2"), nullptr);
}

TEST(ElementTree, InvisibleKeepsItsPlace) {
  Laid laid = lay_out(div().flex_row().child(box("a", 10, 10).invisible().child(div().id("in"))).child(box("b", 10, 10)));
  EXPECT_TRUE(laid.frame->find("a")->hidden);
  // Being hidden passes down to children that did not ask for it.
  EXPECT_TRUE(laid.frame->find("in")->hidden);
  EXPECT_FALSE(laid.frame->find("b")->hidden);
  EXPECT_FLOAT_EQ(laid["b"].origin.x, 10);
}

TEST(ElementTree, ScrollOffsetMovesTheContentOfScrollingAxes) {
  Laid laid = lay_out(div().id("list").h(50).w(40).pt(4).overflow_y(Overflow::Scroll).scroll_offset({7, 30})
                          .child(div().id("a").h(20)).child(div().id("b").h(20)).child(div().id("c").h(60)));
  // Padding, then the height of a, less the offset: b lands at -6, above the list's top edge.
  EXPECT_FLOAT_EQ(laid["b"].origin.y, 4 + 20 - 30);
  EXPECT_FLOAT_EQ(laid["b"].origin.x, 0) << "the horizontal axis does not scroll";
  EXPECT_FLOAT_EQ(laid["c"].size.height, 60) << "content keeps its size";
  // The content size is the padding and all three children, 4 + 20 + 20 + 60 = 104, and the scroll
  // offset does not change it.
  EXPECT_EQ(laid.frame->find("list")->content_size, (Size{40, 104}));
}

TEST(ElementId, TextForms) {
  struct Case {
    ElementId id;
    const char* text;
  };
  // A name and an index are joined by a hyphen, also for index 0; a number alone is written as it
  // is, with its sign.
  const Case cases[] = {{ElementId("effect-apply"), "effect-apply"},
                        {ElementId(7), "7"},
                        {ElementId("row", 3), "row-3"},
                        {ElementId("toast", 0), "toast-0"},
                        {ElementId(-2), "-2"}};
  for (const Case& c : cases) EXPECT_EQ(c.id.text(), c.text);
}

}  // namespace
}  // namespace ui
