// Every sheet in its tallest state in windows shorter than it: each control keeps the height it
// has in a window tall enough, the header and the buttons stay in the window, and the controls
// between them scroll.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "editor/sheets/clip_time_sheet.h"
#include "editor/sheets/convert_sheet.h"
#include "editor/sheets/new_file_sheet.h"
#include "editor/sheets/new_session_sheet.h"
#include "editor/tests/tall_sheets.h"
#include "ui/test/input.h"
#include "widgets/testing/widget_harness.h"

namespace sound_app::editor::sheets {
namespace {

using testing::show;

// One test parameter: the name that labels the test, the way to open the sheet, and whether its
// controls are too tall for the smallest window.
struct TallSheet {
  std::string name;
  std::function<void(ui::test::Harness&)> open;
  bool scrolls_in_the_smallest_window;
};

// GoogleTest finds this by argument-dependent lookup and prints the name, where it would otherwise
// dump the bytes of the struct.
void PrintTo(const TallSheet& sheet, std::ostream* out) { *out << sheet.name; }

// The entries hold functions and not finished sheets, because several sheets need entities made in
// the harness they are shown in, and each test makes its own harnesses.
std::vector<TallSheet> tall_sheets() {
  using ui::test::Harness;
  return {
      {"new_file", [](Harness& h) { show(h, NewFileSheet{}, SheetKind::NewFile); }, false},
      {"new_session",
       [](Harness& h) {
         NewSessionSheet sheet;
         sheet.podcast = false;
         show(h, std::move(sheet), SheetKind::NewSession);
       },
       false},
      {"convert", [](Harness& h) { show(h, ConvertSheet{.editor = {}, .channels = 2, .sample_rate = 50000, .place = 0},
                                        SheetKind::Convert); },
       false},
      {"name", [](Harness& h) { show(h, testing::long_name(h, NameKind::Marker), SheetKind::Name); }, false},
      {"generate", [](Harness& h) { show(h, testing::generate(h, 0), SheetKind::Generate); }, false},
      {"clip_time", [](Harness& h) { show(h, ClipTimeSheet{}, SheetKind::ClipTime); }, false},
      {"effect",
       [](Harness& h) { show(h, testing::effect(dsp::RackEffectId::Compressor, true), SheetKind::Effect); }, false},
      {"export", [](Harness& h) { show(h, testing::session_export(h), SheetKind::Export); }, true},
      {"batch", [](Harness& h) { show(h, testing::fifteen_files(h), SheetKind::Batch); }, true},
      {"info", [](Harness& h) { show(h, testing::with_cover(h), SheetKind::Info); }, false},
  };
}

// High enough that no sheet is squeezed, so the heights measured in it serve as the natural ones.
constexpr ui::Size kTallWindow{1440, 3000};
constexpr ui::Size kSmallestWindow{1000, 620};
constexpr ui::Size kFirstWindow{1440, 900};

// The window must have been rendered before a sheet can be shown over it.
void open_in(ui::test::Harness& h, ui::Size window, const TallSheet& sheet) {
  h.render([](ui::ViewContext&) { return ui::div().size_full().into_any_element(); }, window);
  sheet.open(h);
}

// The heights of the elements with an id in the sheet, by path, but for the scrolling box,
// which takes what the window leaves.
std::map<std::string, float> heights_in_the_sheet(ui::test::Harness& h) {
  std::map<std::string, float> heights;
  for (const ui::FrameNode& node : h.window().frame()->nodes()) {
    // The slashes on both sides restrict this to elements below the body and leave out the body
    // itself.
    if (node.path.find("/sheet-body/") == std::string::npos || node.id == "sheet-scroll") continue;
    heights[node.path] = node.bounds.size.height;
  }
  return heights;
}

// Allows half a pixel for rounding in the layout: in a window 620 high a bottom edge at 620.4 is
// inside and one at 621 is not.
bool inside(const ui::Bounds& box, ui::Size window) {
  return box.left() >= -0.5f && box.top() >= -0.5f && box.right() <= window.width + 0.5f &&
         box.bottom() <= window.height + 0.5f;
}

struct SheetsInSmallWindows : ::testing::TestWithParam<TallSheet> {};

TEST_P(SheetsInSmallWindows, KeepEveryControlsHeightAndScrollBetweenTheHeaderAndTheButtons) {
  // Declared outside the block so that the heights, which are copies, outlive the tall harness;
  // that one is gone before the next is made.
  std::map<std::string, float> natural;
  {
    ui::test::WidgetHarness tall;
    open_in(tall, kTallWindow, GetParam());
    natural = heights_in_the_sheet(tall);
    // With an empty map the loop over the heights below would pass without comparing anything.
    ASSERT_FALSE(natural.empty());
  }
  for (const ui::Size window : {kSmallestWindow, kFirstWindow}) {
    SCOPED_TRACE(::testing::Message() << window.width << " x " << window.height);
    ui::test::WidgetHarness h;
    open_in(h, window, GetParam());
    const std::map<std::string, float> heights = heights_in_the_sheet(h);
    for (const auto& [path, height] : natural) {
      // Must stop the test, since at() throws on a path that is not there.
      ASSERT_TRUE(heights.contains(path)) << path;
      EXPECT_NEAR(heights.at(path), height, 0.5f) << path;
    }
    EXPECT_TRUE(inside(h.bounds("sheet-0.panel"), window));
    const ui::Bounds header = h.bounds("sheet-header");
    const ui::Bounds footer = h.bounds("sheet-footer");
    EXPECT_TRUE(inside(header, window));
    EXPECT_TRUE(inside(footer, window));

    const ui::FrameNode* scroll = h.find("sheet-scroll");
    ASSERT_NE(scroll, nullptr);
    // The frame that `scroll` lies in goes with the next render.
    const ui::Bounds box = scroll->bounds;
    // Copied now, like the box, because it is needed after the scroll has drawn new frames.
    const float bottom_padding = scroll->style().padding.bottom;
    const bool taller = scroll->content_size.height > box.size.height + 0.5f;
    // The expected answer is known for the smallest window. In the 1440 × 900 one a sheet may
    // scroll or not, and whichever it does is checked below.
    if (window == kSmallestWindow) {
      EXPECT_EQ(taller, GetParam().scrolls_in_the_smallest_window);
    }
    // Nothing to scroll: the controls must then end within the box, and the scrolling checks do
    // not apply.
    if (!taller) {
      EXPECT_LE(h.bounds("sheet-controls").bottom(), box.bottom() + 0.5f);
      continue;
    }
    // Asks for far more than there is to scroll, so the end of the content decides where it stops
    // and the exact amount does not matter.
    ui::test::scroll(h, ui::test::centre(h, "sheet-scroll"), {ui::ScrollDelta::Unit::Pixels, {0, -10000}});
    h.run_until_idle();
    // Read again after the scroll, while `box` keeps its earlier bounds. At the end of the scroll
    // the last control stops short of the box's bottom edge by the padding: with a box ending at
    // 500 and a padding of 8 it would end at 492.
    const ui::Bounds controls = h.bounds("sheet-controls");
    EXPECT_LT(controls.top(), box.top()) << "the controls scrolled";
    EXPECT_NEAR(controls.bottom(), box.bottom() - bottom_padding, 0.5f) << "down to the last";
    EXPECT_EQ(h.bounds("sheet-header"), header) << "the header stays";
    EXPECT_EQ(h.bounds("sheet-footer"), footer) << "the buttons stay";
  }
}

// The names become part of the test names, so they have to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Sheets, SheetsInSmallWindows, ::testing::ValuesIn(tall_sheets()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace sound_app::editor::sheets
