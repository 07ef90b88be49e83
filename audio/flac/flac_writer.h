#pragma once

#include <cstdint>
#include <expected>
#include <span>

#include "audio/export/export_metadata.h"
#include "audio/export/write_progress.h"
#include "base/audio_error.h"
#include "base/byte_sink.h"
#include "dsp/audio_buffer.h"

namespace sound_app::audio {

// Writes the buffer as a FLAC stream of `bits` (16 or 24) bits per sample:
// STREAMINFO with the MD5 of the samples, a VORBIS_COMMENT block with the tags
// and the chapters, a PICTURE block for the cover, then 4096-sample frames that
// are encoded in parallel and written in order. Refuses other bits, channel
// counts outside 1 to 8 and rates FLAC cannot hold before writing anything.
[[nodiscard]] std::expected<void, base::AudioError> write_flac(base::ByteSink& sink,
                                                               const dsp::AudioBuffer& buffer,
                                                               std::uint16_t bits, bool dither,
                                                               const ExportMetadata& metadata,
                                                               std::span<const Chapter> chapters,
                                                               const WriteProgress& progress = {});

}  // namespace sound_app::audio
