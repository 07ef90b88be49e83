#pragma once

#include <cstdint>
#include <expected>

#include "audio/export/write_progress.h"
#include "base/audio_error.h"
#include "base/file.h"
#include "dsp/audio_buffer.h"

namespace sound_app::audio {

// The encoder's bit rate in bits per second: the kbps clamped into 32 … 320.
std::int64_t aac_bits_per_second(std::uint32_t kbps);

// Writes the buffer (its first two channels) as AAC in an M4A file into the
// open, empty file, which the muxer may seek in. On Linux FFmpeg's `aac`
// encoder and `ipod` muxer stand in for the system codec. Fails
// UnsupportedFormat "system codec could not {step} ({code})".
[[nodiscard]] std::expected<void, base::AudioError> write_aac_file(base::File& file,
                                                                   const dsp::AudioBuffer& buffer,
                                                                   std::uint32_t kbps,
                                                                   const WriteProgress& progress = {});

}  // namespace sound_app::audio
