#pragma once

extern "C" {
#include <libavutil/samplefmt.h>
}

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace sound_app::audio {

// True for the sample formats that convert_channel reads: unsigned 8-bit,
// signed 16- and 32-bit (24-bit PCM arrives as 32-bit), 32- and 64-bit float,
// packed or planar.
bool is_convertible(AVSampleFormat format);

// The sample, or 0.0 when it is NaN or infinite. Tests the exponent bits, so
// loops over it vectorise.
inline float finite_or_zero(float sample) {
  return (std::bit_cast<std::uint32_t>(sample) & 0x7F80'0000u) == 0x7F80'0000u ? 0.0f : sample;
}

// Writes channel `channel` of decoded samples (FFmpeg's plane pointers) to
// `out` as 32-bit floats: u8 as s × 2^-7 − 1, s16 as s × 2^-15, s32 as
// s × 2^-31 in double precision, float unchanged, double rounded to single;
// a sample that is not finite (NaN or infinite) becomes 0.0.
void convert_channel(AVSampleFormat format, const std::uint8_t* const* planes,
                     std::size_t channels, std::size_t channel, std::span<float> out);

}  // namespace sound_app::audio
