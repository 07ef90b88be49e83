/*
 * Turns a path on disk into decoded audio, with the cheap checks before the costly work.
 * decode_audio_file opens the file, checks its PCM header, rewinds and hands the open file to
 * decode_stream; a format that FFmpeg refuses may then go by path to decode_with_system_codec.
 * Errors other than an unsupported format are returned without trying the fallback.
 */
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <vector>

#include "audio/decode.h"
#include "audio/file_extension.h"
#include "audio/pcm_header.h"
#include "audio/regular_file.h"
#include "base/out_of_memory.h"

namespace sound_app::audio {

using base::AudioError;

bool system_codec_handles(std::string_view extension) {
  constexpr std::array<std::string_view, 8> kExtensions = {"m4a", "m4b", "aac", "mp4",
                                                           "m4v", "mov", "3gp", "caf"};
  return std::ranges::find(kExtensions, extension) != kExtensions.end();
}

std::expected<DecodedAudio, AudioError> decode_with_system_codec(const std::filesystem::path&,
                                                                 const session::AudioLimits&) {
  // FFmpeg reads every type that the macOS codec would be asked for, so this
  // build has no system codec behind it.
  return std::unexpected(AudioError::codec_unavailable("the system codec is not part of this build"));
}

std::expected<DecodedAudio, AudioError> decode_audio_file(const std::filesystem::path& path,
                                                          const session::AudioLimits& limits) {
  const std::optional<std::string> hint = decoder_hint(path);
  auto file = RegularFile::open(path);
  if (!file) {
    return std::unexpected(AudioError(file.error()));
  }
  std::vector<std::uint8_t> head(kPcmHeaderBytes);
  const auto head_size = file->read_up_to(head);
  if (!head_size) {
    return std::unexpected(AudioError(head_size.error()));
  }
  // A file shorter than kPcmHeaderBytes fills only part of the buffer; the check must not see the
  // zeros behind it.
  head.resize(*head_size);
  if (auto header = check_pcm_header(head, limits.max_channels); !header) {
    return std::unexpected(header.error());
  }
  // Reading the head moved the file's position, and decoding has to begin at byte 0.
  if (auto rewound = file->seek(0); !rewound) {
    return std::unexpected(AudioError(rewound.error()));
  }

  auto decoded = base::unless_out_of_memory([&] { return decode_stream(*file, hint, limits); }, [] {
    return AudioError::over_limit(std::string(base::kDoesNotFitInMemory));
  });
  // The error is read only after a failed decode, and the hint only when there is one; the order
  // of these tests ensures both.
  if (decoded || decoded.error().kind() != AudioError::Kind::UnsupportedFormat || !hint ||
      !system_codec_handles(*hint)) {
    return decoded;
  }
  auto fallback = decode_with_system_codec(path, limits);
  // An unavailable fallback must not hide FFmpeg's own reason, so both texts are joined and the
  // kind stays UnsupportedFormat.
  if (!fallback && fallback.error().kind() == AudioError::Kind::CodecUnavailable) {
    return std::unexpected(AudioError::unsupported_format(
        fmt::format("{}; {}", decoded.error().text().value_or(""),
                    fallback.error().text().value_or(""))));
  }
  return fallback;
}

}  // namespace sound_app::audio
