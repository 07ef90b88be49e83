/*
 * Draws a strip of tabs in a test window and checks its sizes and colours, when the dot and the
 * close buttons show, and which indices clicks and keys report. The fixture is the host: on_change
 * and on_close just append the index to changes and closes. Neither alters selected or items, so
 * the selection stays until a test sets the field and calls redraw(). The suite runs in two
 * appearances.
 */
#include "widgets/tab_strip.h"

#include "ui/input/accessibility.h"
#include "ui/keymap/keystroke_glyphs.h"
#include "ui/kit/root.h"
#include "ui/test/input.h"
#include "widgets/tests/nodes.h"
#include "widgets/tests/pixels.h"
#include "widgets/testing/widget_harness.h"

#include <gtest/gtest.h>

#include <chrono>

namespace ui::components::tabs {
namespace {

using namespace std::chrono_literals;

struct TabStripFixture : ::testing::TestWithParam<bool> {
  test::WidgetHarness h{GetParam()};
  // The last field marks a tab as unsaved, so b starts with the dot.
  std::vector<TabStripItem> items{{"a", "Interview", false}, {"b", "Music bed", true}, {"c", "Outro", false}};
  std::size_t selected = 0;
  std::vector<std::size_t> changes, closes;

  // The callback builds the strip from the fields at render time, so redraw() is enough after an
  // edit.
  void show(Size size = {800, 200}) {
    h.render([this](ViewContext&) {
      TabStrip strip("doc-tabs");
      strip.tabs = items;
      strip.selected = selected;
      strip.on_change = [this](std::size_t i, ViewContext&) { changes.push_back(i); };
      strip.on_close = [this](std::size_t i, ViewContext&) { closes.push_back(i); };
      return kit::root().child(std::move(strip)).into_any_element();
    }, size);
  }
  void redraw() {
    h.app().refresh_windows();
    h.run_until_idle();
  }
  // The result is null when no such node exists, and the tests dereference it unchecked, so the id
  // must be that of a tab on show.
  const FrameNode* close_icon(const char* tab) { return h.find(part_id(tab, "close-icon").text()); }
};

TEST_P(TabStripFixture, SizesIdsAndColours) {
  show();
  const UiPalette& p = h.palette();
  EXPECT_EQ(h.bounds("doc-tabs").size.height, 36);
  EXPECT_EQ(h.bounds("doc-tabs").size.width, 800);
  const Bounds first = h.bounds("doc-tabs-a");
  EXPECT_EQ(first.size.height, 30);
  EXPECT_EQ(first.origin.x, 8);
  // The bar is 36 px high and its border is the last row, y 35. A 30 px tab that ends at 35 leaves
  // 5 px free above it.
  EXPECT_EQ(first.bottom(), 35);  // standing on the bottom border
  EXPECT_EQ(h.bounds("doc-tabs-b").origin.x, first.right() + 2);
  EXPECT_EQ(test::bounds_in(h, "doc-tabs-a", "close").size.width, 22);
  EXPECT_EQ(h.text("doc-tabs-b.label"), "Music bed");  // named from its tab, as every inner part

  // 4 px in and 20 px down hits the tab's background, left of its label.
  EXPECT_PIXEL_NEAR(h.pixel_at("doc-tabs-a", 4, 20), test::opaque(p.panel_background));
  EXPECT_PIXEL_NEAR(h.pixel_at("doc-tabs-b", 4, 20), test::opaque(p.window_background));
  EXPECT_PIXEL_NEAR(h.pixel(400, 35), test::over(p.border, test::opaque(p.window_background)));
  EXPECT_EQ(h.style("doc-tabs-a")->text.color, p.text);
  EXPECT_EQ(h.style("doc-tabs-a")->text.weight, 500);
  EXPECT_EQ(h.style("doc-tabs-c")->text.color, p.secondary_text);
  EXPECT_EQ(h.style("doc-tabs-c")->text.weight, 400);

  test::mouse_move(h, test::centre(h, "doc-tabs-c"));
  EXPECT_EQ(h.style("doc-tabs-c")->text.color, p.text);
  EXPECT_PIXEL_NEAR(h.pixel_at("doc-tabs-c", 4, 20), test::over(p.hover_background, test::opaque(p.window_background)));
}

// Dot and close icon of an unsaved tab take turns: without the pointer the dot shows and the icon
// is hidden, and under the pointer it is the other way round.
TEST_P(TabStripFixture, TheUnsavedDotTurnsIntoTheCloseButtonUnderThePointer) {
  show();
  const UiPalette& p = h.palette();
  const FrameNode* dot = h.find("doc-tabs-b.dot");
  ASSERT_NE(dot, nullptr);
  EXPECT_FALSE(dot->hidden);
  EXPECT_TRUE(close_icon("doc-tabs-b")->hidden);
  const Bounds d = dot->bounds;
  EXPECT_EQ(d.size.width, 8);
  // The middle of the 8 px dot, where its colour is full.
  EXPECT_PIXEL_NEAR(h.pixel(static_cast<int>(d.origin.x + 4), static_cast<int>(d.origin.y + 4)),
                    test::over(p.secondary_text, test::opaque(p.window_background)));
  EXPECT_FALSE(close_icon("doc-tabs-a")->hidden);  // selected and saved: always its ×
  EXPECT_TRUE(close_icon("doc-tabs-c")->hidden);

  test::mouse_move(h, test::centre(h, "doc-tabs-b"));
  // Found again by id, since the node behind dot was taken from the frame before the move.
  EXPECT_TRUE(h.find("doc-tabs-b.dot")->hidden);
  EXPECT_FALSE(close_icon("doc-tabs-b")->hidden);

  test::mouse_move(h, test::middle(test::bounds_in(h, "doc-tabs-b", "close")));
  // Gives the tooltip time to open before its texts are read.
  h.advance(600ms);
  EXPECT_EQ(h.text("doc-tabs-b.close.tooltip-title"), "Close tab");
  EXPECT_EQ(h.text("doc-tabs-b.close.tooltip-shortcut"), ::kbd::format_keystroke("cmd-w"));
  EXPECT_EQ(h.text("doc-tabs-b.close.tooltip-detail"), "Not saved");
  for (const char* other : {"doc-tabs-a.close.tooltip-card", "doc-tabs-c.close.tooltip-card"}) {
    EXPECT_FALSE(h.find(other)) << other;  // the other tabs' buttons keep theirs
  }
}

// The close button lies within the tab, so its press must not count as a click on the tab as well:
// closes gets 2 while changes stays empty.
TEST_P(TabStripFixture, TheCloseButtonOnlyClosesAndAClickSelects) {
  show();
  test::mouse_move(h, test::centre(h, "doc-tabs-c"));
  const Point close = test::middle(test::bounds_in(h, "doc-tabs-c", "close"));
  test::mouse_down(h, close);
  test::mouse_up(h, close);
  EXPECT_EQ(closes, std::vector<std::size_t>{2});
  EXPECT_TRUE(changes.empty());
  test::click(h, "doc-tabs-b");
  test::click(h, "doc-tabs-a");  // also the selected one
  EXPECT_EQ(changes, (std::vector<std::size_t>{1, 0}));
  EXPECT_EQ(test::focused_id(h), "");  // a press on a tab moves no focus
}

TEST_P(TabStripFixture, ArrowKeysWithAnyModifierAndNothingPastTheEnds) {
  show();
  // The strip is a single stop for the Tab key: the focus lands on doc-tabs, not on one of the
  // tabs.
  test::press(h, "tab");
  ASSERT_EQ(test::focused_id(h), "doc-tabs");
  // press() tells whether the key was handled. At the first tab, left and home have nowhere to go,
  // so the strip lets them pass.
  EXPECT_FALSE(test::press(h, "left"));
  EXPECT_FALSE(test::press(h, "home"));
  EXPECT_TRUE(test::press(h, "shift-right"));
  EXPECT_TRUE(test::press(h, "end"));
  // Both moves start from 0, because the fixture records the first without taking it over: right
  // gives 1 and end gives 2.
  EXPECT_EQ(changes, (std::vector<std::size_t>{1, 2}));
  selected = 2;
  changes.clear();
  redraw();
  EXPECT_FALSE(test::press(h, "down"));
  EXPECT_FALSE(test::press(h, "right"));
  EXPECT_TRUE(changes.empty());
  // Past the end: the keys land on a tab.
  selected = 7;
  redraw();
  EXPECT_TRUE(test::press(h, "left"));
  // 7 is out of range for three tabs. Left goes to the last tab, index 2, and not to 6.
  EXPECT_EQ(changes, std::vector<std::size_t>{2});
}

TEST_P(TabStripFixture, SelectedPastTheEndSelectsNoneAndHidesEveryClose) {
  // The first index past three tabs. The strip must read it as no selection and not clamp it to
  // the last tab, as the weights and the hidden icons show.
  selected = 3;
  show();
  for (const char* id : {"doc-tabs-a", "doc-tabs-b", "doc-tabs-c"}) {
    EXPECT_EQ(h.style(id)->text.weight, 400) << id;
    EXPECT_TRUE(close_icon(id)->hidden) << id;
  }
  // Pointing at a tab brings out its close icon without any selection.
  test::mouse_move(h, test::centre(h, "doc-tabs-a"));
  EXPECT_FALSE(close_icon("doc-tabs-a")->hidden);
  for (const AccessibleElement& e : accessible_elements(h.window())) EXPECT_FALSE(e.accessibility.selected) << e.path;
}

// The list comes first, then the tabs, each followed by its close button. The buttons of a and c
// are listed although neither tab is selected or under the pointer, so a client can close a tab
// without hovering over it.
TEST_P(TabStripFixture, ATabListOfTabsWithNamedCloseButtons) {
  selected = 1;
  show();
  std::vector<std::tuple<AccessibleRole, std::string, bool>> seen;
  for (const AccessibleElement& e : accessible_elements(h.window())) {
    seen.emplace_back(*e.accessibility.role, e.accessibility.name, e.accessibility.selected);
  }
  using R = AccessibleRole;
  const std::vector<std::tuple<AccessibleRole, std::string, bool>> expected{
      {R::TabList, "", false},
      {R::Tab, "Interview", false},        {R::Button, "Close tab: Interview", false},
      {R::Tab, "Music bed", true},         {R::Button, "Close tab: Music bed", false},
      {R::Tab, "Outro", false},            {R::Button, "Close tab: Outro", false}};
  EXPECT_EQ(seen, expected);
  // A change of language must reach the button names, while the tab's own label goes into the new
  // text unchanged.
  h.set_language(l10n::Language::de);
  bool found = false;
  for (const AccessibleElement& e : accessible_elements(h.window())) found |= e.accessibility.name == "Tab schließen: Interview";
  EXPECT_TRUE(found);
}

TEST_P(TabStripFixture, CrowdedTabsShrinkToSixtyFourAndAreClippedNotScrolled) {
  items.clear();
  for (int i = 0; i < 30; ++i) items.push_back({std::to_string(i), "Recording take " + std::to_string(i), false});
  // Tabs shrink to 64 px and no further: with gaps of 2 px the last of 30 starts at 8 + 29 * 66 =
  // 1922, far past the 800 px bar.
  show({800, 100});
  EXPECT_EQ(h.bounds("doc-tabs-0").size.width, 64);
  EXPECT_EQ(h.bounds("doc-tabs-0").origin.x, 8);
  const FrameNode* last = h.find("doc-tabs-29");
  EXPECT_GT(last->bounds.origin.x, 800);
  EXPECT_LE(last->clip.right(), 800);  // the strip clips it away
  EXPECT_EQ(h.find("doc-tabs")->style().overflow_x, Overflow::Hidden);
  items.resize(1);
  items[0].label = "A";
  redraw();
  // 64 px is also the floor for a short label with plenty of room, and the 220 px below are the
  // cap for a long one.
  EXPECT_EQ(h.bounds("doc-tabs-0").size.width, 64);
  items[0].label = std::string(80, 'W');
  redraw();
  EXPECT_EQ(h.bounds("doc-tabs-0").size.width, 220);
}

TEST_P(TabStripFixture, AnEmptyStripIsTheBarAlone) {
  items.clear();
  show();
  EXPECT_EQ(h.bounds("doc-tabs").size.height, 36);
  // With no tabs there is nothing to select, so the key goes unhandled and no index is reported.
  EXPECT_FALSE(test::press(h, "right"));
  EXPECT_TRUE(changes.empty());
}

INSTANTIATE_TEST_SUITE_P(Appearances, TabStripFixture, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });

}  // namespace
}  // namespace ui::components::tabs
