/*
 * Derives the start screen's column width, grid column counts, gaps and picture heights from plain
 * numbers, without keeping any state.
 */
#include "shell/home/start_layout.h"

#include <algorithm>

namespace shell::home::view {

float column_width(float start_screen_width) {
  // The 80 matches the main column's padding of 40 on both sides. A width of 1200 gives 952 − 80 =
  // 872; a width of 400 gives 320 − 80 = 240.
  return std::min(std::max(start_screen_width - kSidebarWidth, 320.0F), kMainMaxWidth) - 80;
}

int grid_columns(Grid grid, float column) {
  struct Counts {
    int wide, middle, narrow;
  };
  Counts counts{4, 3, 2};
  if (grid == Grid::Presets) counts = {5, 4, 2};
  if (grid == Grid::Samples) counts = {3, 2, 2};
  if (column >= 760) return counts.wide;
  if (column >= 520) return counts.middle;
  return counts.narrow;
}

float grid_gap(Grid grid) {
  switch (grid) {
    case Grid::Tasks:
    case Grid::Recent: return 16;
    case Grid::Presets:
    case Grid::Tools:
    case Grid::Templates: return 12;
    case Grid::Samples: return 20;
  }
  return 16;
}

float recent_picture_height(float column, int columns) {
  // The 16 equals the Recent grid's gap; 872 with 4 columns gives cells of 206 and a height of
  // 128.75.
  const float cell = (column - 16 * static_cast<float>(columns - 1)) / static_cast<float>(columns);
  return std::max(60.0F, cell * 0.625F);
}

}  // namespace shell::home::view
