#pragma once

#include <cstdint>
#include <expected>

#include "base/audio_error.h"
#include "dsp/audio_buffer.h"

namespace sound_app::dsp {

// Converts every channel of the buffer from its rate to `rate` with the
// very-high-quality sinc converter; the channel count stays. Fails "sample rate 0"
// for a zero rate on either side, "too much audio to hold in memory" when the
// result would pass the sample limit of decoded audio, and "resampling failed: {}"
// with the converter's own text.
[[nodiscard]] std::expected<ChannelList, base::AudioError> resample(const AudioBuffer& buffer,
                                                                    std::uint32_t rate);

}  // namespace sound_app::dsp
