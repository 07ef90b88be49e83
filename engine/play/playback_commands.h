#pragma once

// The editor's playback operations: play and pause, stop, moving the play
// position, looping and rebuilding what plays after an edit. Compiling the
// graph runs on the background executor; its continuation installs and starts it.

#include <cstdint>
#include <expected>
#include <optional>

#include "base/audio_error.h"
#include "engine/play/play_editor.h"
#include "engine/play/prepare_playback_job.h"
#include "engine/play/preview_job.h"

namespace sound_app::editor::play {

// Where playback starts, with the loop span it repeats.
struct PlayStart {
  std::uint64_t start = 0;
  std::optional<FrameSpan> loop;
  friend bool operator==(const PlayStart&, const PlayStart&) = default;
};
// None: rebuild the graph only; a running transport keeps its place.
using PlayRange = std::optional<PlayStart>;

// What a playback compile keeps for its continuation.
struct PrepareTicket {
  std::uint64_t serial = 0;
  PlayRange range;
  std::uint32_t tab_id = 0;
  std::uint64_t step_id = 0;
  std::uint32_t sample_rate = 0;
};

void play_pause(PlayEditor editor);
// Ends a preview or the active document's playback, which keeps its place; redraws.
void stop_playback(PlayEditor editor);
// Finishes a take first.
void stop_all(PlayEditor editor);
// Finishes a take, stops the transport, pumps once and drops the player with
// its stream or engine; the next playback makes a new one.
void give_up_player(PlayEditor editor);
// Rebuilds the graph of the played document after an edit: at once while it
// plays, at the next start while it does not.
void restart_playback(PlayEditor editor);
void prepare_playback(PlayEditor editor, PlayRange range);
void on_playback_prepared(PlayEditor editor, const PrepareTicket& ticket,
                          std::expected<PreparedGraph, base::AudioError> prepared);
// Plays up to 20 s of the active file (its selection, else from the play
// position) through the rack items, looped, as a preview.
void play_file_range(PlayEditor editor, std::vector<dsp::RackItem> items);
void on_file_playback_prepared(PlayEditor editor, std::uint32_t tab_id, std::uint32_t sample_rate,
                               std::expected<PreparedPreview, base::AudioError> prepared);
// While a take records, the position, the seeks and the loop stay as they are.
void seek_to_seconds(PlayEditor editor, double seconds);
// `locate`: a click in the document, which plays a short preview while stopped.
void set_play_position(PlayEditor editor, std::uint64_t frame, bool locate);
PlayStart play_range(PlayEditor editor);
void update_loop(PlayEditor editor);

}  // namespace sound_app::editor::play
