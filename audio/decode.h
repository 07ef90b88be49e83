#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "audio/byte_source.h"
#include "audio/decoded_audio.h"
#include "base/audio_error.h"
#include "session/limits.h"

namespace sound_app::audio {

// Decodes the file: the PCM header check on its first 256 KiB, FFmpeg (Opus
// through libopus), and, for the container types the system codec reads, the
// system codec when FFmpeg refuses the format. Anything but a regular file is
// refused at once.
[[nodiscard]] std::expected<DecodedAudio, base::AudioError> decode_audio_file(
    const std::filesystem::path& path, const session::AudioLimits& limits);

// Decodes a seekable source with FFmpeg; the hint (an extension) is the
// format tried first.
[[nodiscard]] std::expected<DecodedAudio, base::AudioError> decode_stream(
    ByteSource& source, const std::optional<std::string>& hint, const session::AudioLimits& limits);

// The decoding fallback of the platform's own codec.
[[nodiscard]] std::expected<DecodedAudio, base::AudioError> decode_with_system_codec(
    const std::filesystem::path& path, const session::AudioLimits& limits);

// True for the lower-case extensions whose files go to the system codec when
// FFmpeg refuses them: m4a, m4b, aac, mp4, m4v, mov, 3gp and caf.
bool system_codec_handles(std::string_view extension);

}  // namespace sound_app::audio
