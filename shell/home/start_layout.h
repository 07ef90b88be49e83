#pragma once

// The start screen's measures: the width of its content column for a window width, the column
// count of each of its grids for that width, and the height of a recent document's picture.

#include <cstdint>

namespace shell::home::view {

inline constexpr float kSidebarWidth = 248;
inline constexpr float kMainMaxWidth = 1080;
inline constexpr float kFirstMeasuredWidth = 1200;
// The Learn page's search field in its header.
inline constexpr float kLearnSearchWidth = 300;

enum class Grid : std::uint8_t { Tasks, Presets, Recent, Tools, Templates, Samples };

// min(max(width − 248, 320), 1080) − 80.
float column_width(float start_screen_width);

// The grid's columns at column width `column`.
int grid_columns(Grid grid, float column);

// The space between a grid's cells, both ways.
float grid_gap(Grid grid);

// max(60, ((column − 16 × (columns − 1)) ÷ columns) × 0.625).
float recent_picture_height(float column, int columns);

}  // namespace shell::home::view
