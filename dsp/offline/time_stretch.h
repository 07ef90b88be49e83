#pragma once

#include <cstddef>
#include <expected>

#include "base/audio_error.h"
#include "dsp/audio_buffer.h"

namespace sound_app::dsp {

// The audio stretched (or squeezed) in time to exactly `frames` frames per channel at the
// same rate, and moved in pitch by `semitones` (0 keeps the pitch). Rubber Band's offline
// mode: a study pass over the whole input, then the processing pass.
//
// A buffer without channels gives an empty buffer; 0 input frames give `frames` frames of
// silence. Squeezing to less than a hundredth of the input (0 frames included) is beyond
// the stretcher and fails "audio too short to stretch". A non-finite pitch change counts as
// none; pitch changes are held to ±36 semitones.
[[nodiscard]] std::expected<AudioBuffer, base::AudioError> time_stretch_buffer(
    const AudioBuffer& input, std::size_t frames, float semitones);

}  // namespace sound_app::dsp
