#pragma once

#include <cstdint>
#include <expected>
#include <span>

#include "base/audio_error.h"
#include "base/byte_sink.h"

namespace sound_app::audio {

// Writes through a sink, its I/O error becoming AudioError::Io.
[[nodiscard]] std::expected<void, base::AudioError> emit(base::ByteSink& sink,
                                                         std::span<const std::uint8_t> bytes);

}  // namespace sound_app::audio
