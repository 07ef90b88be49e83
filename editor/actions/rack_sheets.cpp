// The rack rows' name buttons: each opens the effect sheet on the entry it names.

#include "editor/editor.h"

namespace sound_app::editor {

void Editor::edit_rack_item(std::size_t index, EditorContext& cx) {
  const document::DocumentTab* tab = active();
  // A row that has gone since the panel was drawn opens nothing rather than some other sheet.
  if (!tab || index >= tab->rack.size()) return;
  open_effect_sheet(tab->rack[index].fx, index, cx);
}

void Editor::edit_track_effect(std::uint64_t track_id, std::size_t index, EditorContext& cx) {
  open_effect_sheet_for_entry(track_id, index, cx);
}

}  // namespace sound_app::editor
