#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>

#include "audio/export/export_metadata.h"
#include "audio/export/write_progress.h"
#include "audio/mp3/lame_loader.h"
#include "base/audio_error.h"
#include "base/byte_sink.h"
#include "dsp/audio_buffer.h"

namespace sound_app::audio {

// Encodes the buffer (its first two channels, at one of LAME's rates) with
// the bound LAME functions and writes the ID3v2.3 tag, when it has frames,
// then the whole MP3 stream with the LAME tag frame over its first bytes.
[[nodiscard]] std::expected<void, base::AudioError> write_mp3(const LameFunctions& lame, base::ByteSink& sink,
                                                              const dsp::AudioBuffer& buffer,
                                                              std::uint32_t kbps,
                                                              const ExportMetadata& metadata,
                                                              std::span<const Chapter> chapters,
                                                              const WriteProgress& progress = {});

// Opens the LAME library file at `library` for this one export, writes the
// MP3 and closes the library again.
[[nodiscard]] std::expected<void, base::AudioError> export_mp3_with(
    const std::filesystem::path& library, base::ByteSink& sink, const dsp::AudioBuffer& buffer,
    std::uint32_t kbps, const ExportMetadata& metadata, std::span<const Chapter> chapters,
    const WriteProgress& progress = {});

// export_mp3_with over the library that find_lame_library finds; fails
// CodecUnavailable when there is none.
[[nodiscard]] std::expected<void, base::AudioError> export_mp3(base::ByteSink& sink,
                                                               const dsp::AudioBuffer& buffer,
                                                               std::uint32_t kbps,
                                                               const ExportMetadata& metadata,
                                                               std::span<const Chapter> chapters,
                                                               const WriteProgress& progress = {});

}  // namespace sound_app::audio
