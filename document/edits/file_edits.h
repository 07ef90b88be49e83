#pragma once

// The edits of a single-file document: each changes the SoundFile of the
// caller's copy of the current document (samples only through copy on write,
// so earlier steps keep theirs) and returns the view to commit with it.
// Failures are the AudioError's message.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "document/document.h"
#include "document/view_state.h"
#include "dsp/audio_buffer.h"
#include "dsp/offline/offline_op.h"
#include "session/effect.h"

namespace sound_app::document {

using EditResult = std::expected<ViewState, std::string>;

// One step of an effect list: a live effect run offline, or an offline operation.
using DocumentOp = std::variant<session::Effect, dsp::OfflineOp>;

// Frames [a, b) were replaced by c frames: markers after the range move, point
// markers inside it go, and markers overlapping it are cut to fit.
void shift_markers(SoundFile& file, std::uint64_t a, std::uint64_t b, std::uint64_t c);

// Removes the selection; the view becomes the cursor at the cut. An empty
// selection changes nothing.
[[nodiscard]] EditResult delete_range(SoundFile& file, const ViewState& view);

// Keeps only the selection; the view becomes [0, its length). An empty
// selection changes nothing.
ViewState crop(SoundFile& file, const ViewState& view);

// Zeroes the selection (the whole file when it is empty) of the chosen channels.
ViewState silence_range(SoundFile& file, const ViewState& view);

// Puts `audio` (converted to the file's rate and channel count) in place of the
// selection [start, end), or mixes it in from `start` when `mix` is set,
// lengthening the file as needed. The view selects what went in.
[[nodiscard]] EditResult insert_audio(SoundFile& file, std::uint64_t start, std::uint64_t end,
                                      dsp::AudioBuffer audio, bool mix);

// Runs the list over the selection (the whole file when it is empty) of the
// chosen channels. On a failure the file may be partly changed; the caller
// drops it.
[[nodiscard]] EditResult apply_effect(SoundFile& file, const ViewState& view,
                                      std::span<const DocumentOp> list,
                                      const dsp::NoiseProfile* noise_profile);

}  // namespace sound_app::document
