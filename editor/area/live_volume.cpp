// A track's volume slider: one undo step per drag, and while the session plays the new value
// goes straight to the running mixer, so that the mix is not rebuilt for every tick.

#include <algorithm>
#include <optional>

#include "document/history/edit_kind.h"
#include "editor/editor.h"
#include "engine/engine_command.h"
#include "texts/lookup.h"

namespace sound_app::editor {
namespace {

std::optional<std::size_t> position_of(const session::Session& session, std::uint64_t track_id) {
  const auto found = std::ranges::find(session.tracks, track_id, &session::Track::id);
  if (found == session.tracks.end()) return std::nullopt;
  return static_cast<std::size_t>(std::distance(session.tracks.begin(), found));
}

}  // namespace

void Editor::set_track_volume_live(std::uint64_t track_id, float volume_db, EditorContext& cx) {
  const document::DocumentTab* tab = active();
  const session::Session* session = tab ? tab->session() : nullptr;
  if (!session) return;
  const std::optional<std::size_t> position = position_of(*session, track_id);
  const std::uint32_t tab_id = tab->id;
  // Between the step and the change hook: once the running mixer has the value, the installed
  // mix counts as built from the new step and the hook leaves it playing.
  const auto send_live = [&] {
    play::Player* player = play.player ? &*play.player : nullptr;
    if (!position || !player || !player->source || player->source->tab_id != tab_id || play.take) return;
    engine::EngineCommand command = engine::EngineCommand::of(engine::CommandKind::TrackVolume);
    command.value = volume_db;
    command.word1 = *position;
    if (!player->send(command)) return;
    const std::uint64_t revision = active()->document_revision;
    player->source->step_id = revision;
    if (prepared_playback) prepared_playback->document_revision = revision;
  };
  set_track_volume(document::edit_kind(document::Adjustment::TrackVolume, track_id),
                   l10n::texts<l10n::EditorTexts>().history_volume, volume_db, track_id, cx, send_live);
}

}  // namespace sound_app::editor
