// The side panels' columns, empty until the panels are built into them.

#include "editor/editor.h"

namespace sound_app::editor {
namespace {

constexpr float kLeftPanelWidth = 248;
constexpr float kRightPanelWidth = 336;

ui::AnyElement empty_column(const char* id, float width) {
  return ui::div().id(id).w(width).h_full().flex_shrink_0().into_any_element();
}

}  // namespace

ui::AnyElement Editor::render_left_panel(ui::ViewContext&, EditorContext&) {
  return empty_column("left-panel", kLeftPanelWidth);
}

ui::AnyElement Editor::render_right_panel(ui::ViewContext&, EditorContext&) {
  return empty_column("right-panel", kRightPanelWidth);
}

}  // namespace sound_app::editor
