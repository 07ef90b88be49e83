#pragma once

// The pages of the window-chrome gallery, one group per file of pages. A file registers its
// group once, when the program starts:
//
//   [[maybe_unused]] const bool registered = ui::gallery::register_pages(30, menu_strip_sheets);
//
// and the gallery draws every sheet of every group, in the order of `rank`, into
// <build>/gallery/chrome/<item>-<lang>-<light|dark>.png.

#include <functional>
#include <vector>

#include "widgets/tests/gallery/gallery_sheet.h"
#include "widgets/tests/widget_harness.h"

namespace ui::gallery {

struct PageGroup {
  // Where the group stands in the index, lowest first.
  int rank = 0;
  std::function<std::vector<Sheet>()> sheets;
  // Drawn in the seven languages; otherwise in English only (a group without texts).
  bool every_language = true;
  // Run before each cell of the group is drawn, in the page's language (the app's menus, say).
  std::function<void(test::WidgetHarness&)> before_each;
};

bool register_pages(int rank, std::function<std::vector<Sheet>()> sheets, bool every_language = true,
                    std::function<void(test::WidgetHarness&)> before_each = nullptr);

// Every registered sheet and page, in rank order.
std::vector<Sheet> chrome_sheets();
std::vector<Page> chrome_pages();

// A window's top: `bar` over an empty window body, filling the cell.
Cell window_cell(std::string caption, Size size, std::function<AnyElement(ViewContext&)> bar,
                 std::function<void(test::Harness&)> act = nullptr);

}  // namespace ui::gallery
