#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>

#include "base/audio_error.h"

namespace sound_app::audio {

// Bytes from the head of a file that the header check reads (256 KiB).
inline constexpr std::size_t kPcmHeaderBytes = 262'144;

// Refuses a WAV (RIFF or RF64) or AIFF/AIFC head whose first format chunk
// declares no channels, more than `max_channels` or a sample width outside 1 to
// 64 bits, before any decoder allocates for it. A head it does not recognise,
// or one shorter than 12 bytes, passes.
[[nodiscard]] std::expected<void, base::AudioError> check_pcm_header(std::span<const std::uint8_t> head,
                                                                     std::uint64_t max_channels);

}  // namespace sound_app::audio
