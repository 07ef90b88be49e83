#pragma once

// The galleries: every state of a view drawn alone in its own window (a cell), the cells of one
// view on a sheet, and a sheet in one language and appearance composed into one labelled PNG (a
// page) under <build>/gallery/<folder>/, with an index.html beside the pages.
//
// A folder's gallery is the program orv_<folder>_gallery, made from <folder>/tests/gallery/*.cpp.
// Each file there registers its group of sheets once, when the program starts:
//
//   [[maybe_unused]] const bool registered =
//       ui::gallery::register_pages({.folder = "ai_connect", .rank = 10, .sheets = approval_sheets});
//
// and the program draws every page of every group, each page one test, which fails when a cell
// does not settle, draws nothing, has a text reach past a box, or (where the group asks for whole
// labels) cuts one of the product's own texts short with an ellipsis, without being cut by design.

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "texts/language.h"
#include "ui/element.h"
#include "ui/test/harness.h"
#include "ui/view_context.h"
#include "widgets/testing/widget_harness.h"

namespace ui::gallery {

struct Cell {
  std::string caption;
  Size size;
  std::function<AnyElement(ViewContext&)> view;
  // What the pointer or the keyboard does before the shot.
  std::function<void(test::Harness&)> act;
  // Opens the cell's window itself instead of rendering `view`: for a root view made with its
  // window (the editor's).
  std::function<void(test::WidgetHarness&, Size)> open = nullptr;
  // Ids of elements that clip what does not fit by design (a crowded tab strip): the texts they
  // cut, or cut short, pass the overflow check.
  std::vector<std::string> cut_by_design = {};
};

struct Sheet {
  std::string widget;
  std::vector<Cell> cells;
};

struct PageGroup {
  // The folder of its pages under <build>/gallery/.
  std::string folder;
  // Where the group stands in its folder's index, lowest first.
  int rank = 0;
  // Made anew for each page, in the page's language.
  std::function<std::vector<Sheet>()> sheets;
  // Drawn in the seven languages; otherwise in English only (a group without texts).
  bool every_language = true;
  // Ids of elements that clip by design in every cell of the group, as a cell's own.
  std::vector<std::string> cut_by_design = {};
  // Run before each cell of the group is drawn, in the page's language (the app's menus, say).
  std::function<void(test::WidgetHarness&)> before_each = nullptr;
};

// One sheet of a group in one language and appearance.
struct Page {
  std::string folder;
  std::string widget;
  l10n::Language language;
  bool dark;
};

std::string page_name(const Page& page);
inline void PrintTo(const Page& page, std::ostream* out) { *out << page.folder << "/" << page_name(page); }

bool register_pages(PageGroup group);

// The window's content behind a cell: the kit root in the window background and text colours.
Div stage(ViewContext& cx);

template <typename Make>
Cell cell(std::string caption, Size size, Make make, std::function<void(test::Harness&)> act = nullptr) {
  return {std::move(caption), size, [make](ViewContext& cx) { return stage(cx).child(make()).into_any_element(); },
          std::move(act)};
}

// A window's top: `bar` over an empty window body, filling the cell.
Cell window_cell(std::string caption, Size size, std::function<AnyElement(ViewContext&)> bar,
                 std::function<void(test::Harness&)> act = nullptr);

// The gallery folder `name` in the build tree.
std::filesystem::path gallery_folder(std::string_view name);

// Draws every cell of the page's sheet alone (after the group's `before_each`), checks that it
// settled, drew something and that no text reaches past a box, and saves the composed page in
// `folder`; a page that cannot be saved fails with its path.
void draw_page(const PageGroup& group, const Page& page, const std::filesystem::path& folder);

void write_index(const std::filesystem::path& folder, const std::vector<Page>& pages);

}  // namespace ui::gallery
