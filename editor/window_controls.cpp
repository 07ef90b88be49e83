/*
 * Editor actions that set a field and notify, step through history for the before/after switch, or
 * work out a new channel mask and hand it to set_selection.
 */
#include <cstdint>

#include "editor/editor.h"
#include "editor/tool_row.h"

namespace sound_app::editor {

void Editor::toggle_learn_panel(EditorContext& cx) {
  learn_open = !learn_open;
  cx.notify();
}

void Editor::set_spectral_tool(SpectralTool tool, EditorContext& cx) {
  spectral_tool = tool;
  cx.notify();
}

// A mask of 0 stands for all channels. In stereo, switching channel 0 from mask 0 gives 3 ^ 1 = 2;
// switching channel 1 then would leave none, so the mask flips to the others, 1.
void Editor::toggle_selection_channel(std::uint8_t channel, EditorContext& cx) {
  const document::DocumentTab* tab = tab_in_view();
  if (!tab || !tab->sound_file()) return;
  const std::size_t channels = tab->sound_file()->audio->channels.size();
  // The mask has eight bits, so more channels cannot be expressed.
  if (channel >= channels || channels > 8) return;
  const auto all = static_cast<std::uint8_t>((1u << channels) - 1);
  const std::uint8_t bit = static_cast<std::uint8_t>(1u << channel);
  const std::uint8_t on = tab->view.channel_mask == 0 ? all : tab->view.channel_mask;
  std::uint8_t next = on == bit ? static_cast<std::uint8_t>(all & ~bit) : static_cast<std::uint8_t>(on ^ bit);
  if (next == all) next = 0;
  document::ViewState view = tab->view;
  view.channel_mask = next;
  set_selection(std::move(view), cx);
}

void Editor::switch_fix_compare(std::size_t picked, EditorContext& cx) {
  const document::DocumentTab* tab = tab_in_view();
  if (!tab) return;
  const FixCompareState state = fix_compare_state(*tab);
  if (picked == 0 && state == FixCompareState::After) operations->undo_redo(*this, true, cx);
  if (picked == 1 && state == FixCompareState::Before) operations->undo_redo(*this, false, cx);
}

}  // namespace sound_app::editor
