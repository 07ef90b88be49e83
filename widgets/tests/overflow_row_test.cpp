/*
 * Checks how a row of tools folds items behind a "more" button when its room runs out. The first
 * test feeds widths straight to fold_items and row_width; the others draw an OverflowRow through
 * OverflowFixture, whose render closure reads the fixture's members afresh each time. A test
 * changes a member, refreshes the windows and runs until idle, because the row measures itself in
 * one frame and folds in a later one. Folded items stay in the frame as hidden nodes, so shown
 * looks at the hidden flag and not only at whether the node exists.
 */
#include "widgets/overflow_row.h"

#include "ui/kit/root.h"
#include "widgets/tooltip.h"
#include "ui/test/input.h"
#include "widgets/tests/nodes.h"
#include "widgets/tests/pixels.h"
#include "widgets/testing/widget_harness.h"

#include <gtest/gtest.h>

#include <chrono>

namespace ui::components::overflow {
namespace {

using namespace std::chrono_literals;

// Leaving out the available width stands for a row that has not been measured yet, which folds
// nothing.
Measure measured(std::vector<float> widths, std::optional<float> available) {
  Measure m;
  for (float w : widths) m.widths.emplace_back(w);
  m.available = available;
  return m;
}

TEST(FoldItems, FoldsInOrderUntilTheRowFitsTheRoomAndHalfAPixel) {
  using V = std::vector<bool>;
  struct Case {
    std::vector<float> widths;
    std::optional<float> available;
    V foldable;
    bool from_end;
    V folded;
    bool overflowing;
  };
  const V all{true, true, true};
  // With gaps of 4 the three items need 30 + 40 + 50 + 8 = 128, and half a pixel is forgiven:
  // 127.5 still fits, 127.4 does not. At 100, folding the first leaves 126 with the 28 px button
  // and its gap, so the second goes too, leaving 50 + 4 + 28 = 82. From the end the steps are 106
  // and then 62. Overflowing is set when the row is still too wide after everything foldable has
  // gone: at 20 the button alone is wider.
  const Case cases[] = {
      {{30, 40, 50}, std::nullopt, all, false, {false, false, false}, false},  // never measured
      {{30, 40, 50}, 128, all, false, {false, false, false}, false},
      {{30, 40, 50}, 127.5f, all, false, {false, false, false}, false},
      {{30, 40, 50}, 127.4f, all, false, {true, false, false}, false},     // 40 + 50 + 4 + 4 + 28 = 126
      {{30, 40, 50}, 100, all, false, {true, true, false}, false},
      {{30, 40, 50}, 100, all, true, {false, true, true}, false},          // from the end
      {{30, 40, 50}, 100, {false, true, true}, false, {false, true, true}, false},  // the first has no entry
      {{30, 40, 50}, 20, all, false, {true, true, true}, true},
      {{30, 40, 50}, 100, {false, false, false}, false, {false, false, false}, true},
      {{29, 40, 50}, 126, all, false, {true, false, false}, false},        // 1 px over: one fold of 29 px is enough
      {{28, 40, 50}, 125, all, false, {true, true, false}, false},         // 28 px is not
      {{}, 10, {}, false, {}, false},
  };
  for (const Case& c : cases) {
    const Folding f = fold_items(measured(c.widths, c.available), c.foldable, 4, c.from_end);
    EXPECT_EQ(f.folded, c.folded) << c.available.value_or(-1) << " " << c.from_end;
    EXPECT_EQ(f.overflowing, c.overflowing) << c.available.value_or(-1);
  }
  // The second width is left unset. It adds nothing to the sum, yet its gap still counts while the
  // item is shown: 30 + 4 = 34. Once folded, the button takes its place.
  Measure unmeasured = measured({30}, 10);
  unmeasured.widths.emplace_back();
  EXPECT_EQ(row_width(unmeasured, {false, false}, 4), 34);
  EXPECT_EQ(row_width(unmeasured, {false, true}, 4), 30 + 4 + 28);
}

struct OverflowFixture : ::testing::TestWithParam<bool> {
  test::WidgetHarness h{GetParam()};
  // Width of the box around the row. At 400 the 128 px of the usual three items fit with ease.
  float room = 400;
  // Gives the row more_content, so the "more" button opens the folded items themselves instead of
  // a menu of entries.
  bool panel = false;
  bool align_start = false;
  std::optional<float> right_limit;
  float reserved = 0;
  bool with_trailing = false;
  std::vector<std::string> ran;

  // Built anew for each render, since the row takes ownership of the element it is given.
  static AnyElement chip(std::size_t i, float width) {
    return div().id(ElementId("chip", static_cast<std::int64_t>(i))).w(width).h(20).bg(rgb(0x4080c0)).into_any_element();
  }
  void show(std::vector<float> widths) {
    h.render([this, widths](ViewContext&) {
      OverflowRow row("tools");
      row.gap = 4;
      row.align_start = align_start;
      row.right_limit = right_limit;
      row.reserved_width = reserved;
      if (with_trailing) row.trailing = div().id("after").w(10).h(10).into_any_element();
      for (std::size_t i = 0; i < widths.size(); ++i) {
        menu::MenuEntry entry("entry-" + std::to_string(i), "Tool " + std::to_string(i),
                              menu::menu_handler([this, i](ViewContext&) { ran.push_back("tool " + std::to_string(i)); }));
        // The third entry is disabled, which lets a test see that folding keeps that state.
        row.items.push_back({chip(i, widths[i]), std::move(entry).with_disabled(i == 2)});
      }
      if (panel) {
        // Hands back all items, not just the folded ones; the row picks out those that belong on
        // the panel.
        row.more_content = [widths](ViewContext&) {
          std::vector<AnyElement> all;
          for (std::size_t i = 0; i < widths.size(); ++i) all.push_back(div().id(ElementId("again", static_cast<std::int64_t>(i))).w(widths[i]).h(20).into_any_element());
          return all;
        };
      }
      return kit::root().items_start().child(div().id("room").ml(10).w(room).h(32).flex_row().child(std::move(row))).into_any_element();
    }, {600, 300});
  }
  // Running until idle matters: the frame that sees the new width is followed by the one that
  // folds or unfolds.
  void resize(float width) {
    room = width;
    h.app().refresh_windows();
    h.run_until_idle();
  }
  bool shown(std::size_t i) {
    const FrameNode* node = h.find(ElementId("chip", static_cast<std::int64_t>(i)).text());
    return node && !node->hidden;
  }
};

TEST_P(OverflowFixture, FoldsFromTheStartInMenuModeAndListsInItemOrder) {
  show({30, 40, 50});
  EXPECT_TRUE(shown(0) && shown(1) && shown(2));
  EXPECT_EQ(h.find("tools-more-button"), nullptr);
  // The box starts at x 10 and is 400 wide, so its right edge is at 410.
  EXPECT_EQ(h.bounds("tools-group").right(), 410);  // packed at the end

  resize(100);
  // 128 px do not fit in 100. Without the first item the row still needs 126, without the second
  // 82, so the third stays.
  EXPECT_FALSE(shown(0));
  EXPECT_FALSE(shown(1));
  EXPECT_TRUE(shown(2));
  ASSERT_NE(h.find("tools-more-button"), nullptr);
  EXPECT_EQ(h.bounds("tools-more-button").size.width, 28);
  // A folded item keeps being measured where it cannot be seen.
  EXPECT_EQ(h.bounds(ElementId("chip", 0).text()).size.width, 30);

  test::click(h, "tools-more-button");
  ASSERT_NE(h.find("entry-0"), nullptr);
  EXPECT_LT(h.bounds("entry-0").top(), h.bounds("entry-1").top());
  EXPECT_EQ(h.find("entry-2"), nullptr);
  test::click(h, "entry-1");
  EXPECT_EQ(ran, std::vector<std::string>{"tool 1"});
  EXPECT_EQ(h.find("entry-1"), nullptr);  // the popover closed

  resize(400);  // room again: everything comes back
  EXPECT_TRUE(shown(0) && shown(1) && shown(2));
}

TEST_P(OverflowFixture, AlignStartFoldsFromTheEndAndKeepsDisabledEntriesDisabled) {
  align_start = true;
  show({30, 40, 50});
  // Folding from the end, the third item goes first (106 px left), then the second (62 px).
  resize(100);
  EXPECT_TRUE(shown(0));
  EXPECT_FALSE(shown(1));
  EXPECT_FALSE(shown(2));
  EXPECT_EQ(h.bounds("tools-group").left(), 10);
  test::click(h, "tools-more-button");
  ASSERT_NE(h.find("entry-2"), nullptr);
  EXPECT_EQ(h.style("entry-2")->box.opacity, 0.4f);
  test::click(h, "entry-2");
  // The row of the disabled entry was clicked, yet its handler must not have run.
  EXPECT_TRUE(ran.empty());
}

TEST_P(OverflowFixture, PanelModeShowsTheFoldedItemsThemselvesOnAFloatingPanel) {
  panel = true;
  show({30, 40, 50});
  resize(100);
  // align_start is still false here, but with a panel the row folds from the end, so the first
  // item is the one that stays.
  EXPECT_TRUE(shown(0));
  EXPECT_FALSE(shown(2));
  test::click(h, "tools-more-button");
  EXPECT_EQ(h.find(ElementId("again", 0).text()), nullptr);
  EXPECT_NE(h.find(ElementId("again", 1).text()), nullptr);
  EXPECT_NE(h.find(ElementId("again", 2).text()), nullptr);
  const UiPalette& p = h.palette();
  const Bounds panel_box = h.bounds("tools-more.panel");
  // 2 px below the top edge lies above the items, and 20 px in is clear of the corner's 8 px
  // radius.
  EXPECT_PIXEL_NEAR(h.pixel(static_cast<int>(panel_box.left() + 20), static_cast<int>(panel_box.top() + 2)), test::opaque(p.popover_background));
  EXPECT_EQ(h.style("tools-more.panel")->box.radius.top_left, 8);
  EXPECT_EQ(panel_box.size.width, 4 + 8 + 40 + 8 + 50 + 8 + 4);  // as wide as its items, not as the button
  EXPECT_EQ(h.bounds(ElementId("again", 1).text()).top(), h.bounds(ElementId("again", 2).text()).top());
  EXPECT_EQ(h.style("tools-more.panel")->box.shadows, components::tooltip::card_shadows(p.is_dark));
}

TEST_P(OverflowFixture, HalfAPixelOfJitterStartsNoFrame) {
  show({30, 40, 50});
  // Exactly the width of the three items with their gaps, so everything is shown at the start.
  resize(128);
  EXPECT_TRUE(shown(0));
  h.app().refresh_windows();
  const std::uint64_t settled = h.redraw_count();
  room = 128.4f;
  h.app().refresh_windows();
  h.run_until_idle();
  // The one redraw is the one asked for. A second would mean that a change of 0.4 px had been
  // taken as a new measurement.
  EXPECT_EQ(h.redraw_count() - settled, 1u);
  // 128 is more than 127 plus the half pixel, so now the first item has to go.
  room = 127;
  h.app().refresh_windows();
  h.run_until_idle();
  EXPECT_FALSE(shown(0));  // a move past half a pixel folds on the frame after
}

TEST_P(OverflowFixture, TheFirstFrameDrawsEverythingAndTheSecondFolds) {
  // Set before the first render, so the row is too narrow from the start and no resize helps it
  // along.
  room = 100;
  show({30, 40, 50});
  EXPECT_FALSE(shown(0));
  // One frame to measure with everything drawn and at least one more to fold.
  EXPECT_GE(h.redraw_count(), 2u);
}

TEST_P(OverflowFixture, ARightLimitMeasuresFromTheRowsLeftEdge) {
  // The box itself is 400 wide, so only the limit can cause the folding here.
  right_limit = 110;  // the row starts at x 10: 100 px of room
  show({30, 40, 50});
  EXPECT_FALSE(shown(0));
  EXPECT_TRUE(shown(2));
  // The limit now leaves 200 - 10 = 190 px, more than the 128 needed.
  right_limit = 200;
  h.app().refresh_windows();
  h.run_until_idle();
  EXPECT_TRUE(shown(0));
}

TEST_P(OverflowFixture, ReservedWidthIsKeptFreeForTheTrailingElement) {
  with_trailing = true;
  reserved = 30;
  show({30, 40, 50});
  // 128 exceeds 127.5, and without the first item the row needs 126, which fits.
  resize(157);  // 157 - 30 = 127: one fold
  EXPECT_FALSE(shown(0));
  EXPECT_TRUE(shown(1));
  ASSERT_NE(h.find("after"), nullptr);
  EXPECT_GE(h.bounds("after").left(), h.bounds("tools-group").right());
  reserved = 0;
  // The width is unchanged; the call is there for its refresh, which makes the row read the new
  // reserved width.
  resize(157);
  EXPECT_TRUE(shown(0));
}

TEST_P(OverflowFixture, AnEmptyRowDrawsAnEmptyGroup) {
  show({});
  // No items means no gaps and no button either, so nothing is left to take up width.
  EXPECT_EQ(h.bounds("tools-group").size.width, 0);
  EXPECT_EQ(h.find("tools-more-button"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Appearances, OverflowFixture, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });

}  // namespace
}  // namespace ui::components::overflow
