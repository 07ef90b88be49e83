#pragma once

#include <cstdint>
#include <vector>

#include "audio/export/sample_quantiser.h"
#include "audio/export_format.h"

namespace sound_app::audio {

// Appends one sample in `depth`: Float32 as it is (a non-finite value as 0),
// the integer depths through quantise_sample, in 2, 3 or 4 bytes,
// little-endian unless `big_endian`.
void write_pcm_sample(std::vector<std::uint8_t>& bytes, float sample, PcmDepth depth,
                      DitherState& dither, bool big_endian);

}  // namespace sound_app::audio
