#include "editor/editor.h"

namespace sound_app::editor {

void Editor::toggle_learn_panel(EditorContext& cx) {
  learn_open = !learn_open;
  cx.notify();
}

void Editor::set_spectral_tool(SpectralTool tool, EditorContext& cx) {
  spectral_tool = tool;
  cx.notify();
}

}  // namespace sound_app::editor
