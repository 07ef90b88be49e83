#pragma once

#include <cstddef>
#include <expected>
#include <vector>

#include "base/audio_error.h"
#include "dsp/audio_buffer.h"

namespace sound_app::dsp {

// The average magnitude spectrum of the channels (all of one length) in dB: `fft_size` / 2
// + 1 levels, bin k standing for k * rate / fft_size Hz, with Hann-windowed frames half a
// frame apart. A full-scale sine centred on a bin reads about 0 dB. Fails "FFT size must
// be a power of two from 64 to 65536".
[[nodiscard]] std::expected<std::vector<float>, base::AudioError> spectrum_db(
    const ChannelList& channels, std::size_t fft_size);

}  // namespace sound_app::dsp
