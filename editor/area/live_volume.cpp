// A track's volume and balance sliders: one undo step per drag, and while the session plays the
// new value goes straight to the running mixer, so that the mix is not rebuilt for every tick.

#include <algorithm>
#include <functional>
#include <optional>

#include "document/history/edit_kind.h"
#include "editor/actions/live_mix.h"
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

// Runs `set(after_recorded)` with a step that sends the value to the running mixer as a command
// of `kind` for the track's position.
template <class Set>
void set_live(Editor& editor, engine::CommandKind kind, std::uint64_t track_id, float value, Set set) {
  const document::DocumentTab* tab = editor.active();
  const session::Session* session = tab ? tab->session() : nullptr;
  if (!session) return;
  const std::optional<std::size_t> position = position_of(*session, track_id);
  // Between the step and the change hook: once the running mixer has the value, the installed
  // mix counts as built from the new step and the hook leaves it playing.
  set([&editor, kind, value, position, tab_id = tab->id] {
    if (!position) return;
    engine::EngineCommand command = engine::EngineCommand::of(kind);
    command.value = value;
    command.word1 = *position;
    send_to_playing_mix(editor, tab_id, command);
  });
}

}  // namespace

void Editor::set_track_volume_live(std::uint64_t track_id, float volume_db, EditorContext& cx) {
  set_live(*this, engine::CommandKind::TrackVolume, track_id, volume_db, [&](const std::function<void()>& send) {
    set_track_volume(document::edit_kind(document::Adjustment::TrackVolume, track_id),
                     l10n::texts<l10n::EditorTexts>().history_volume, volume_db, track_id, cx, send);
  });
}

void Editor::set_track_pan_live(std::uint64_t track_id, float pan, EditorContext& cx) {
  set_live(*this, engine::CommandKind::TrackPan, track_id, pan, [&](const std::function<void()>& send) {
    set_track_pan(document::edit_kind(document::Adjustment::TrackPan, track_id),
                  l10n::texts<l10n::EditorTexts>().history_pan, pan, track_id, cx, send);
  });
}

}  // namespace sound_app::editor
