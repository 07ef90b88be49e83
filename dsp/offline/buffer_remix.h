#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>

#include "base/audio_error.h"
#include "dsp/audio_buffer.h"

namespace sound_app::dsp {

// A copy of the buffer with one channel (the mean of all) or two (mono doubled, wider cut
// to the first two). Fails "mono or stereo only" for any other count.
[[nodiscard]] std::expected<AudioBuffer, base::AudioError> remix(const AudioBuffer& buffer,
                                                                 std::size_t channel_count);

// Opens a gap of `count` silent frames before frame `position` (at the end when the
// position lies beyond it).
void insert_silence(AudioBuffer& buffer, std::uint64_t position, std::size_t count);

// The buffer with that gap, made in one copy at the new length: for samples that others
// still hold, which must not be copied first and then grown.
[[nodiscard]] AudioBuffer with_silence(const AudioBuffer& buffer, std::uint64_t position,
                                       std::size_t count);

}  // namespace sound_app::dsp
