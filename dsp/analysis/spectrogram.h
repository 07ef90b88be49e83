#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "dsp/stft.h"

namespace sound_app::dsp {

// Fills the 8-bit level image of a spectrogram: column c of `out` (bytes c * height ..
// (c + 1) * height; a shorter last column as far as it goes) holds frame first_frame + c,
// centred on sample (first_frame + c) * hop, one byte per bin from 0 at `floor_db` and
// below to 255 at 0 dB and above. Bins beyond the transform's stay as they are (the
// caller passes a zero-filled buffer). Columns run in parallel.
void spectrogram_columns(std::span<std::uint8_t> out, std::size_t height,
                         std::span<const float> samples, const Stft& stft,
                         std::uint64_t first_frame, float scale, float floor_db);

}  // namespace sound_app::dsp
