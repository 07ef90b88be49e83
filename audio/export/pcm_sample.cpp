/*
 * Turns one sample into a 32-bit word, as raw float bits or a quantised integer, and appends as
 * many of its low bytes as the depth needs.
 */
#include "audio/export/pcm_sample.h"

#include <bit>
#include <cmath>

namespace sound_app::audio {

void write_pcm_sample(std::vector<std::uint8_t>& bytes, float sample, PcmDepth depth,
                      DitherState& dither, bool big_endian) {
  std::uint32_t word = 0;
  if (depth == PcmDepth::Float32) {
    word = std::bit_cast<std::uint32_t>(std::isfinite(sample) ? sample : 0.0f);
  } else {
    word = static_cast<std::uint32_t>(quantise_sample(sample, bits_of(depth), dither));
  }
  const unsigned count = bytes_per_sample(depth);
  for (unsigned i = 0; i < count; ++i) {
    // For 24 bits the word 0x00123456 goes out as 56 34 12, or 12 34 56 when big-endian.
    const unsigned byte = big_endian ? count - 1 - i : i;
    bytes.push_back(static_cast<std::uint8_t>(word >> (8 * byte)));
  }
}

}  // namespace sound_app::audio
