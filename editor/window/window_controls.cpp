/*
 * Small editor actions behind the window's controls: two set a field and notify the context, and
 * the third turns a picked before/after segment into one step of history.
 */
#include <cstdint>

#include "editor/editor.h"
#include "editor/window/tool_row.h"

namespace sound_app::editor {

void Editor::toggle_learn_panel(EditorContext& cx) {
  learn_open = !learn_open;
  cx.notify();
}

void Editor::set_spectral_tool(SpectralTool tool, EditorContext& cx) {
  spectral_tool = tool;
  cx.notify();
}

void Editor::switch_fix_compare(std::size_t picked, EditorContext& cx) {
  const document::DocumentTab* tab = tab_in_view();
  if (!tab) return;
  const FixCompareState state = fix_compare_state(*tab);
  // Picking the side already shown does nothing, and neither does any pick in state None.
  if (picked == 0 && state == FixCompareState::After) operations->undo_redo(*this, true, cx);
  if (picked == 1 && state == FixCompareState::Before) operations->undo_redo(*this, false, cx);
}

}  // namespace sound_app::editor
