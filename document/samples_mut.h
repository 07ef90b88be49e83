#pragma once

#include <cstdint>
#include <expected>

#include "base/audio_error.h"
#include "document/document.h"
#include "dsp/audio_buffer.h"

namespace sound_app::document {

// The file's samples ready for changing: in place when the file holds the only
// reference to its buffer, otherwise a copy of every channel that the file then
// refers to, so that the other holders (earlier undo steps, playback, the
// journal writer) keep the old samples. `file.audio` must not be null.
dsp::AudioBuffer& samples_mut(SoundFile& file);

}  // namespace sound_app::document

namespace sound_app::document {

// Replaces frames [start, end) (cut to the length) of every channel with the
// matching channel of `other`. A shared buffer is copied once, straight at the
// result's length. Fails "channel counts differ", changing nothing.
[[nodiscard]] std::expected<void, base::AudioError> replace_samples(SoundFile& file, std::uint64_t start,
                                                                    std::uint64_t end,
                                                                    const dsp::ChannelList& other);

}  // namespace sound_app::document
