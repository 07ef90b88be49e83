// The editor window as a new user first meets it: a real editor, made with its window, drawing
// its own root view, in the seven languages and both appearances, under <build>/gallery/editor/.

#include <memory>
#include <vector>

#include "editor/tests/editor_doubles.h"
#include "editor/tests/gallery/window_cut_by_design.h"
#include "widgets/testing/gallery.h"

namespace ui::gallery {
namespace {

using sound_app::editor::testing::EditorDoubles;

// The editor opened in the gallery's harness; the doubles live as long as the cell.
Cell editor_cell(std::string caption, Size size) {
  return {std::move(caption), size, nullptr, nullptr,
          [doubles = std::make_shared<EditorDoubles>()](test::WidgetHarness& h, Size cell_size) {
            (void)doubles->open_editor(h, {.size = cell_size});
          }};
}

std::vector<Sheet> editor_sheets() { return {{"editor-root", {editor_cell("no document", {760, 240})}}}; }

[[maybe_unused]] const bool registered = register_pages({.folder = "editor", .sheets = editor_sheets,
                                                         .cut_by_design = window_cut_by_design()});

}  // namespace
}  // namespace ui::gallery
