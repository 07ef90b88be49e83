#pragma once

#include <expected>

#include "base/audio_error.h"
#include "dsp/audio_buffer.h"
#include "dsp/offline/offline_op.h"

namespace sound_app::dsp {

// Carries out one offline operation on the buffer in place. Stretch, Transpose, Speed and
// ShortenSilences replace the channel lists (the first, third and fourth change their
// length). Settings out of range are refused before anything changes; on any other error
// the buffer may be partly changed and the caller discards it. Noise reduction needs the
// noise profile the user taught (2048-point, 1025 values).
[[nodiscard]] std::expected<void, base::AudioError> apply_offline_operation(
    AudioBuffer& buffer, const OfflineOp& op, const NoiseProfile* noise_profile);

}  // namespace sound_app::dsp
