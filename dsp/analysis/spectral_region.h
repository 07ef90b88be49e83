#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <vector>

#include "base/audio_error.h"
#include "dsp/audio_buffer.h"

namespace sound_app::dsp {

// The time-frequency region a spectral edit works on; the caller passes low_hz <= high_hz
// and frames already clamped to the file.
struct SpectralRegion {
  std::uint64_t start = 0;
  std::uint64_t end = 0;  // frame after the last
  float low_hz = 0.0f;
  float high_hz = 0.0f;
};

enum class SpectralEditMode : std::uint32_t {
  Quieter = 0,   // lower by a number of dB
  Remove = 1,    // silence the region
  KeepOnly = 2,  // keep the region, silence every other frequency in its time span
  Repair = 3,    // pull down to a level interpolated from just before and just after
};

// How far (0 to 1) the point at a frame position and frequency lies inside the drawn
// selection. Called from several pool threads at once.
using SpectralWeight = std::function<float(std::uint64_t frame, float frequency_hz)>;

// Edits the region through a 2048-point transform with hop 256, resynthesising only the
// context of 4096 frames around it and writing back only what the edited frames reach.
// Channels whose entry in `channel_choice` is false stay as they are (channels past the
// list are edited). Fails "empty region".
[[nodiscard]] std::expected<void, base::AudioError> attenuate_spectral_region(
    AudioBuffer& buffer, const SpectralRegion& region, const SpectralWeight& weight,
    SpectralEditMode mode, float amount_db, const std::optional<std::vector<bool>>& channel_choice);

}  // namespace sound_app::dsp
