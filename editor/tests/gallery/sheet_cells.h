#pragma once

// What the sheet galleries share: a cell that opens one sheet over the empty window, at
// 1440 × 900 or at the editor window's smallest size.

#include <string>
#include <utility>

#include "editor/sheets/sheet_host.h"
#include "editor/tests/tall_sheets.h"
#include "widgets/testing/gallery.h"

namespace ui::gallery::sheet_cells {

inline constexpr Size kWindow{1440, 900};
// The editor window's minimum size.
inline constexpr Size kSmallestWindow{1000, 620};

// The window empty behind the sheet that `make(harness)` makes and opens.
template <typename Make>
Cell sheet_cell(std::string caption, sound_app::editor::sheets::SheetKind kind, Make make, Size window = kWindow) {
  return {std::move(caption), window, [](ViewContext& cx) { return stage(cx).size_full().into_any_element(); },
          [kind, make](test::Harness& h) { sound_app::editor::sheets::testing::show(h, make(h), kind); }};
}

// The same at the smallest window, its caption saying so.
template <typename Make>
Cell smallest_window_cell(std::string caption, sound_app::editor::sheets::SheetKind kind, Make make) {
  return sheet_cell(std::move(caption) + ", smallest window", kind, std::move(make), kSmallestWindow);
}

}  // namespace ui::gallery::sheet_cells
