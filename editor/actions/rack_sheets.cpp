// The rack rows' name buttons: each opens the effect sheet on the entry it names.

#include "editor/editor.h"

namespace sound_app::editor {

void Editor::edit_rack_item(std::size_t index, EditorContext& cx) {
  const document::DocumentTab* tab = active();
  if (!tab) return;
  // A row that has gone since the panel was drawn opens the plain volume change, to add anew.
  const dsp::RackEffectId kind = index < tab->rack.size() ? tab->rack[index].fx : dsp::RackEffectId::Amplify;
  open_effect_sheet(kind, index, cx);
}

void Editor::edit_track_effect(std::uint64_t track_id, std::size_t index, EditorContext& cx) {
  open_effect_sheet_for_entry(track_id, index, cx);
}

}  // namespace sound_app::editor
