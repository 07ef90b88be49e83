#pragma once

#include <expected>
#include <filesystem>
#include <span>

#include "audio/export/export_metadata.h"
#include "audio/export/write_progress.h"
#include "audio/export_format.h"
#include "audio/wav_metadata.h"
#include "base/audio_error.h"
#include "base/byte_sink.h"
#include "dsp/audio_buffer.h"

namespace sound_app::audio {

// Writes every format but AAC into a sink: WAV without carried chunks, AIFF,
// and FLAC, Opus and MP3 with the markers as chapters when the metadata asks.
[[nodiscard]] std::expected<void, base::AudioError> write_compressed_audio(base::ByteSink& sink,
                                                                           const dsp::AudioBuffer& buffer,
                                                                           const ExportFormat& format,
                                                                           const ExportMetadata& metadata);

// Writes the buffer to `target` in the format through a temporary file beside
// it that replaces the target only once complete and on stable storage; on any
// failure the target keeps its content and no temporary file remains. The
// carried chunks go into WAV files only. `progress` is told how far the samples are written.
[[nodiscard]] std::expected<void, base::AudioError> export_to_file(const dsp::AudioBuffer& buffer,
                                                                   const ExportFormat& format,
                                                                   const ExportMetadata& metadata,
                                                                   std::span<const CarriedChunk> carried,
                                                                   const std::filesystem::path& target,
                                                                   const WriteProgress& progress = {});

}  // namespace sound_app::audio
