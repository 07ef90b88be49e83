/*
 * Passes a command to the player if its source belongs to the given tab, then marks that source
 * with the tab's current revision.
 */
#include "editor/actions/live_mix.h"

namespace sound_app::editor {

void send_to_playing_mix(Editor& editor, std::uint32_t tab_id, const engine::EngineCommand& command) {
  play::Player* player = editor.play.player ? &*editor.play.player : nullptr;
  if (!player || !player->source || player->source->preview || player->source->tab_id != tab_id ||
      editor.play.take) {
    return;
  }
  if (!player->send(command)) return;
  const document::DocumentTab* tab = editor.find_tab(tab_id);
  if (!tab) return;
  // Reached only after an accepted send, so a refused command leaves the old revision standing.
  player->source->step_id = tab->document_revision;
  if (editor.prepared_playback) editor.prepared_playback->document_revision = tab->document_revision;
}

}  // namespace sound_app::editor
