#include "editor/panels/row_window.h"

#include <gtest/gtest.h>

#include <utility>

#include "ui/kit/scroll.h"
#include "ui/test/harness.h"
#include "ui/test/input.h"

namespace sound_app::editor::panels {
namespace {

constexpr std::size_t kRows = 1000;
constexpr float kRowHeight = 20;

// The rows of a long list inside a 300 px scroll area of a 600 px window, built directly in the
// scroll's view or in a scope of their own, as a panel section draws them.
ui::AnyElement list_rows(ui::ViewContext& cx) {
  const RowWindow rows = rows_near_view(kRows, kRowHeight, 0, "list", cx);
  ui::Div column = ui::div().flex_col().flex_shrink_0();
  if (auto above = rows_left_out(rows.above)) column = std::move(column).child(std::move(*above));
  for (std::size_t i = rows.first; i < rows.last; ++i) {
    column = std::move(column).child(ui::div().id(ui::ElementId("row", static_cast<std::int64_t>(i))).h(kRowHeight));
  }
  if (auto below = rows_left_out(rows.below)) column = std::move(column).child(std::move(*below));
  return std::move(column).into_any_element();
}

TEST(RowWindowTest, TheRowsFollowTheScrollInWhateverScopeTheyAreBuilt) {
  for (const bool scoped : {false, true}) {
    SCOPED_TRACE(scoped ? "in a scope" : "in the scroll's view");
    ui::test::Harness h;
    h.render(
        [scoped](ui::ViewContext& cx) {
          ui::AnyElement rows = scoped ? cx.scope("section", [](ui::ViewContext& inner) { return list_rows(inner); })
                                       : list_rows(cx);
          return ui::kit::vertical_scroll("list", cx).h(300).child(std::move(rows)).into_any_element();
        },
        {400, 600});
    // Within a screen above and two below the view.
    EXPECT_TRUE(h.find("row-0"));
    EXPECT_TRUE(h.find("row-59"));
    EXPECT_FALSE(h.find("row-60"));

    ui::test::scroll(h, {10, 10}, {ui::ScrollDelta::Unit::Pixels, {0, -10'000}});
    EXPECT_FALSE(h.find("row-469"));
    EXPECT_TRUE(h.find("row-470"));
    EXPECT_TRUE(h.find("row-559"));
    EXPECT_FALSE(h.find("row-560"));
  }
}

}  // namespace
}  // namespace sound_app::editor::panels
