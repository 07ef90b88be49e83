#include <gtest/gtest.h>

#include <functional>

#include "ui/tests/fixed_advance_measurer.h"
#include "ui/text_layout.h"
#include "ui/text_layout_cache.h"

namespace ui {
namespace {

// Half a font size per code point, like the layout tests' measurer, with a cache of its own
// and a count of the widths it was asked for.
class CachingMeasurer final : public TextMeasurer {
 public:
  float advance(std::string_view text, const FontSpec& font) override {
    ++advances;
    return plain_.advance(text, font);
  }
  FontMetrics metrics(const FontSpec& font) override { return plain_.metrics(font); }
  TextLayoutCache* layout_cache() override { return &cache_; }

  int advances = 0;

 private:
  testing::FixedAdvanceMeasurer plain_;
  TextLayoutCache cache_{64};
};

bool same_blocks(const TextBlock& a, const TextBlock& b) {
  if (a.width != b.width || a.height != b.height || a.lines.size() != b.lines.size()) return false;
  for (std::size_t l = 0; l < a.lines.size(); ++l) {
    const auto& x = a.lines[l].segments;
    const auto& y = b.lines[l].segments;
    if (x.size() != y.size() || a.lines[l].width != b.lines[l].width) return false;
    for (std::size_t s = 0; s < x.size(); ++s) {
      if (x[s].text != y[s].text || !(x[s].font == y[s].font) || x[s].color != y[s].color ||
          x[s].background != y[s].background || x[s].x != y[s].x || x[s].width != y[s].width) {
        return false;
      }
    }
  }
  return true;
}

// Wrapped at 60 px into lines of 56 px at most, each cut to a box of 40 px.
struct Request {
  std::string text = "one two three four";
  std::vector<TextRun> runs;
  TextStyle style = [] {
    TextStyle s;
    s.overflow = TextOverflow::Ellipsis;
    return s;
  }();
  std::optional<float> wrap_width = 60.0f;
  std::optional<float> box_width = 40.0f;
};

TextBlock lay_out(const Request& r, TextMeasurer& measurer) {
  return layout_text(r.text, r.runs, r.style, r.wrap_width, r.box_width, measurer);
}

// A text laid out once is answered from the cache; one that differs in anything that shapes
// its layout is laid out afresh, and equals a layout without a cache.
TEST(TextLayoutCache, KeysByEverythingThatShapesTheLayout) {
  struct Change {
    const char* name;
    std::function<void(Request&)> apply;
  };
  const Change changes[] = {
      {"text", [](Request& r) { r.text = "one two three fours"; }},
      {"runs", [](Request& r) { r.runs = {{3, 700.0f, std::nullopt, std::nullopt}}; }},
      {"run colour", [](Request& r) { r.runs = {{3, std::nullopt, rgb(0xff0000), std::nullopt}}; }},
      {"family", [](Request& r) { r.style.family = "Menlo"; }},
      {"size", [](Request& r) { r.style.size = 12; }},
      {"weight", [](Request& r) { r.style.weight = 700; }},
      {"italic", [](Request& r) { r.style.italic = true; }},
      {"colour", [](Request& r) { r.style.color = rgb(0x0000ff); }},
      {"line height", [](Request& r) { r.style.line_height = 30; }},
      {"no wrapping", [](Request& r) { r.style.white_space = WhiteSpace::NoWrap; }},
      {"no ellipsis", [](Request& r) { r.style.overflow = TextOverflow::Clip; }},
      {"wrap width", [](Request& r) { r.wrap_width = 90.0f; }},
      {"no wrap width", [](Request& r) { r.wrap_width.reset(); }},
      {"box width", [](Request& r) { r.box_width = 50.0f; }},
      {"no box width", [](Request& r) { r.box_width.reset(); }},
  };
  for (const Change& change : changes) {
    CachingMeasurer cached;
    testing::FixedAdvanceMeasurer plain;
    const Request base;
    const TextBlock first = lay_out(base, cached);
    const int measured = cached.advances;
    EXPECT_TRUE(same_blocks(lay_out(base, cached), first)) << change.name;
    EXPECT_EQ(cached.advances, measured) << change.name << ": the second layout measured again";

    Request changed = base;
    change.apply(changed);
    EXPECT_TRUE(same_blocks(lay_out(changed, cached), lay_out(changed, plain))) << change.name;
    EXPECT_GT(cached.advances, measured) << change.name << ": served the other text's layout";
  }
}

TEST(TextLayoutCache, KeepsWhatIsUsedAndHoldsAtMostTwoGenerations) {
  TextLayoutCache cache(2);
  const std::vector<TextRun> runs;
  const TextStyle style;
  auto key = [&](std::string_view text) { return TextLayoutKey{text, runs, style, std::nullopt, std::nullopt}; };
  TextBlock block;
  block.width = 1;
  cache.keep(key("a"), block);
  cache.keep(key("b"), block);
  cache.keep(key("c"), block);  // a new generation: a and b are the previous one
  ASSERT_NE(cache.find(key("a")), nullptr);  // used again: comes along
  cache.keep(key("d"), block);  // c and a become the previous generation, b goes
  EXPECT_EQ(cache.find(key("b")), nullptr);
  ASSERT_NE(cache.find(key("a")), nullptr);
  EXPECT_EQ(cache.find(key("a"))->width, 1);
  EXPECT_NE(cache.find(key("c")), nullptr);
  EXPECT_NE(cache.find(key("d")), nullptr);
}

}  // namespace
}  // namespace ui
