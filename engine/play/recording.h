#pragma once

// Recording takes: starting one onto a session track or into a new document,
// finishing it, and opening a new document's take when it has been read back.

#include <cstdint>
#include <expected>
#include <optional>

#include "audio/open_error.h"
#include "base/audio_error.h"
#include "engine/play/play_editor.h"
#include "engine/play/take_decode_job.h"

namespace sound_app::editor::play {

// Starts a take, or finishes the running one.
void record(PlayEditor editor);

// How a new document's take is read back when it ends: in the background, or at once, while
// the window closes or the app quits, so that what follows sees its document.
enum class TakeOpening : std::uint8_t { InBackground, AtOnce };

// Ends the take: stops the input, finishes the writer and places the take on
// its track or opens it as a new document. Without a player only the engine's
// commands are skipped.
void finish_take(PlayEditor editor, TakeOpening opening = TakeOpening::InBackground);

// Logs the text that the take's input stream left for the user-interface thread, if any: its
// device thread reports errors but may not log them. The tick calls it, and so does every path
// that stops the input.
void log_input_errors(const RecordingTake& take);

// Ends the take of an editor that goes without an update to place it in (every close and quit
// path finishes the take before this): the player goes with its device stream, the input stops,
// and the writer drains the ring and closes the file, which stays where it is.
void close_take_at_teardown(PlayState& state);

// Ends a take whose start failed after it was stored: the engine's capture,
// the input, the writer and the file are taken back and the failure shown.
void abandon_take(PlayEditor editor, const base::AudioError& error);

// What a new document's take keeps while it is read back.
struct TakeDecodeContext {
  std::filesystem::path path;
  float peak = 0.0f;
  // The untitled empty tab the take replaces, by id.
  std::optional<std::uint32_t> replaced_tab;
  std::uint8_t origin_marker = 255;
};

void on_take_recorded(PlayEditor editor, const TakeDecodeContext& context,
                      std::expected<DecodedTake, audio::OpenError> decoded);

// Shows the quiet-microphone notice, with its way to the audio settings, for a
// peak below 0.0056 or a measured loudness below -50 LUFS; true when it did.
bool warn_if_quiet_input(PlayEditor editor, bool measured, float peak, double loudness);

}  // namespace sound_app::editor::play
