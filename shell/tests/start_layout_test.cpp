/*
 * Checks the start screen's layout arithmetic on plain numbers, without a window: from window
 * width to column width, from there to each grid's columns, and to the height of a recent
 * document's picture.
 */
#include "shell/home/start_layout.h"

#include <gtest/gtest.h>

namespace shell::home::view {
namespace {

struct WidthCase {
  float width;
  float column;
  int tasks, presets, recent, samples;
};

TEST(StartLayout, TheColumnWidthSetsEveryGridsColumns) {
  // Widths 1000 and 1200 both lose 328; 1500 and 2000 stop at 1000; 400 would leave 72 but gets
  // 240.
  for (const WidthCase& c : {WidthCase{1000, 672, 3, 4, 3, 2}, WidthCase{1500, 1000, 4, 5, 4, 3},
                             WidthCase{2000, 1000, 4, 5, 4, 3}, WidthCase{400, 240, 2, 2, 2, 2},
                             WidthCase{1200, 872, 4, 5, 4, 3}}) {
    SCOPED_TRACE(c.width);
    const float column = column_width(c.width);
    EXPECT_FLOAT_EQ(column, c.column);
    EXPECT_EQ(grid_columns(Grid::Tasks, column), c.tasks);
    EXPECT_EQ(grid_columns(Grid::Presets, column), c.presets);
    EXPECT_EQ(grid_columns(Grid::Recent, column), c.recent);
    EXPECT_EQ(grid_columns(Grid::Tools, column), c.recent);
    EXPECT_EQ(grid_columns(Grid::Templates, column), c.recent);
    EXPECT_EQ(grid_columns(Grid::Samples, column), c.samples);
  }
}

TEST(StartLayout, TheThresholdsAre760And520) {
  EXPECT_EQ(grid_columns(Grid::Tasks, 760), 4);
  EXPECT_EQ(grid_columns(Grid::Tasks, 759.9F), 3);
  EXPECT_EQ(grid_columns(Grid::Tasks, 520), 3);
  EXPECT_EQ(grid_columns(Grid::Tasks, 519.9F), 2);
}

TEST(StartLayout, PictureHeightIsFiveEighthsOfACellAndAtLeast60) {
  // Gaps of 16 come off first: (672 - 32) / 3 = 213.333, times 0.625 = 133.333. For 100, 42 *
  // 0.625 = 26.25 is raised to 60.
  EXPECT_NEAR(recent_picture_height(672, 3), 133.333F, 0.001F);
  EXPECT_FLOAT_EQ(recent_picture_height(240, 2), 70);
  EXPECT_FLOAT_EQ(recent_picture_height(100, 2), 60);
}

}  // namespace
}  // namespace shell::home::view
