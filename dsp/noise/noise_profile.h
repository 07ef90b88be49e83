#pragma once

#include <expected>

#include "base/audio_error.h"
#include "dsp/audio_buffer.h"
#include "dsp/offline/offline_op.h"

namespace sound_app::dsp {

// Learns a noise print from audio that holds only the noise: the mean magnitude of each of
// the 1025 bins of a 2048-point transform (Hann window, hop 512) over every frame that lies
// wholly inside the audio, all channels together; audio shorter than one frame is read as
// one zero-padded frame. Fails only with the transform set-up's error.
[[nodiscard]] std::expected<NoiseProfile, base::AudioError> learn_noise_profile(
    const ChannelList& channels);

}  // namespace sound_app::dsp
