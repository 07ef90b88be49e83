#pragma once

// The recordings and pictures of the samples and guides, compiled into the program
// (shell/resources/learning/, made by scripts/make-learning-assets; the podcast session is
// written at build time).

#include <cstdint>
#include <span>
#include <string_view>

namespace shell::home::assets {

using Bytes = std::span<const std::uint8_t>;

Bytes dialogue_with_hum_flac();
// The dialogue alone, without hum or noise: the podcast session's voices.
Bytes dialogue_flac();
Bytes narration_with_clicks_flac();
Bytes reading_with_fan_noise_flac();
Bytes piano_piece_mp3();
Bytes birds_at_dawn_mp3();
Bytes podcast_session_zsound();

// A 640 × 400 JPEG by the name of its drawing ("two-voices", "open"...); empty for an unknown name.
Bytes picture(std::string_view name);

}  // namespace shell::home::assets
