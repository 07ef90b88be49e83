#include "widgets/chrome/doc_title.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "ui/text.h"
#include "widgets/tests/pixels.h"
#include "widgets/testing/widget_harness.h"

namespace ui::chrome {
namespace {

// The editor's green, hsl(145.6°, 65.8 %, 39.0 %).
const Hsla kGreen = hsla(145.6f / 360, 0.658f, 0.390f, 1);

struct DocTitleTest : ::testing::Test {
  test::WidgetHarness h;

  // The title inside a row "holder" of `width` (none: its content's width).
  void show(std::string title, std::optional<std::string> detail, std::optional<float> width = {}) {
    h.render([=](ViewContext&) {
      Div holder = div().id("holder").flex_row();
      if (width) holder = std::move(holder).w(*width);
      return div()
          .flex_row()
          .child(std::move(holder).child(DocTitle{title, detail, kGreen, "audio-waveform"}.into_any_element()))
          .into_any_element();
    }, {800, 100});
    ASSERT_TRUE(h.render_idle()) << h.render_idle().message;
  }
  float width_of(std::string_view text, float size, float weight) {
    TextStyle style;
    style.size = size;
    style.weight = weight;
    return measure_line(text, style);
  }
  float right(std::string_view id) {
    const Bounds b = h.bounds(id);
    return b.origin.x + b.size.width;
  }
};

TEST_F(DocTitleTest, ALongNameIsCutAt260AndAShortOneTakesItsOwnWidth) {
  const std::string long_name = "Interview with the harbour master, full take, second day, edited.wav";
  ASSERT_GT(width_of(long_name, 13, 600), 400);
  show(long_name, std::nullopt);
  EXPECT_EQ(h.bounds("doc-title").size.width, kDocTitleMaxWidth);
  EXPECT_EQ(h.style("doc-title")->text.overflow, TextOverflow::Ellipsis);

  show("Intro.wav", std::nullopt);
  EXPECT_NEAR(h.bounds("doc-title").size.width, width_of("Intro.wav", 13, 600), 1);
}

TEST_F(DocTitleTest, TheRowEndsAtItsLastPartWithoutADanglingGap) {
  show("Intro.wav", std::nullopt);
  EXPECT_EQ(right("holder"), right("doc-title"));
  show("Intro.wav", "Saved");
  const float detail = width_of("Saved", 12, 400);
  EXPECT_NEAR(right("holder") - right("doc-title"), 8 + detail, 1);
}

TEST_F(DocTitleTest, SqueezedOnlyTheNameGivesWay) {
  show("A rather long recording name.wav", "Not saved yet", 200);
  const float detail = width_of("Not saved yet", 12, 400);
  // Margin 4, badge 18 and two gaps of 8 leave the name what the detail does not take.
  EXPECT_NEAR(h.bounds("doc-title").size.width, 200 - 4 - 18 - 16 - detail, 1);
  EXPECT_NEAR(right("holder") - right("doc-title"), 8 + detail, 1);
  EXPECT_EQ(h.texts_past_their_box(), std::vector<std::string>{});
}

// The badge's pixels are its green with the icon laid over it in pure white: each lies on the
// line from the green to white, and the icon reaches well towards white.
TEST(DocTitleBadge, TheIconIsWhiteInBothAppearances) {
  for (bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    test::WidgetHarness h(dark);
    h.render([](ViewContext&) {
      return div().flex_row().child(div().id("holder").child(DocTitle{"Intro.wav", "Saved", kGreen, "audio-waveform"}.into_any_element())).into_any_element();
    }, {400, 60});
    // The badge stands 8 px before the name, centred on it.
    const Bounds name = h.bounds("doc-title");
    const test::Pixel green = test::opaque(kGreen);
    const int x0 = static_cast<int>(name.origin.x) - 8 - 18, y0 = static_cast<int>(name.origin.y + (name.size.height - 18) / 2);
    float whitest = 0;
    // The 12 px icon in the middle of the 18 px badge.
    for (int y = y0 + 3; y < y0 + 15; ++y) {
      for (int x = x0 + 3; x < x0 + 15; ++x) {
        const test::Pixel p = h.pixel(x, y);
        const float t = static_cast<float>(p.r - green.r) / static_cast<float>(255 - green.r);
        auto expect = [t](std::uint8_t from) { return static_cast<int>(std::lround(from + t * (255 - from))); };
        EXPECT_NEAR(p.g, expect(green.g), 3) << x << "," << y;
        EXPECT_NEAR(p.b, expect(green.b), 3) << x << "," << y;
        whitest = std::max(whitest, t);
      }
    }
    EXPECT_GT(whitest, 0.6f);
  }
}

}  // namespace
}  // namespace ui::chrome
