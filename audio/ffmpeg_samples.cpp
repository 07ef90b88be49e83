/*
 * Converts one channel of decoded samples to float for the supported sample types, packed or
 * planar. convert_channel picks the type and its scaling, convert_any_layout turns the layout into
 * a start and a stride, and convert_strided runs the loop. The type lists in is_convertible and
 * convert_channel must stay equal, since convert_channel leaves the output untouched for a type it
 * does not list.
 */
#include "audio/ffmpeg_samples.h"


namespace sound_app::audio {
namespace {

// Reads the samples of one channel that lie `stride` apart.
template <typename Sample, typename Convert>
void convert_strided(const std::uint8_t* bytes, std::size_t first, std::size_t stride,
                     std::span<float> out, Convert convert) {
  const auto* samples = reinterpret_cast<const Sample*>(bytes);
  // The length of out decides how many samples are read, so it must not exceed the frames held in
  // the planes.
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = convert(samples[first + i * stride]);
  }
}

template <typename Sample, typename Convert>
void convert_any_layout(bool planar, const std::uint8_t* const* planes, std::size_t channels,
                        std::size_t channel, std::span<float> out, Convert convert) {
  if (planar) {
    convert_strided<Sample>(planes[channel], 0, 1, out, convert);
  } else {
    // Packed channels are interleaved in plane 0: channel 1 of a stereo frame reads samples 1, 3,
    // 5 and so on.
    convert_strided<Sample>(planes[0], channel, channels, out, convert);
  }
}

}  // namespace

bool is_convertible(AVSampleFormat format) {
  // Folding planar formats onto their packed twins lets one case cover both.
  switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_U8:
    case AV_SAMPLE_FMT_S16:
    case AV_SAMPLE_FMT_S32:
    case AV_SAMPLE_FMT_FLT:
    case AV_SAMPLE_FMT_DBL:
      return true;
    default:
      return false;
  }
}

void convert_channel(AVSampleFormat format, const std::uint8_t* const* planes,
                     std::size_t channels, std::size_t channel, std::span<float> out) {
  const bool planar = av_sample_fmt_is_planar(format) != 0;
  switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_U8:
      convert_any_layout<std::uint8_t>(planar, planes, channels, channel, out, [](std::uint8_t s) {
        // Silence sits at 128: 0 gives -1.0, 128 gives 0.0 and 255 gives 0.9921875.
        return static_cast<float>(s) * 0x1p-7f - 1.0f;
      });
      break;
    case AV_SAMPLE_FMT_S16:
      convert_any_layout<std::int16_t>(planar, planes, channels, channel, out,
                                       [](std::int16_t s) { return static_cast<float>(s) * 0x1p-15f; });
      break;
    // The largest value, 2147483647, rounds up to 2^31 and so gives exactly 1.0.
    case AV_SAMPLE_FMT_S32:
      // s × 2^-31 rounded once to single precision: rounding s itself and then
      // scaling by a power of two gives the same float, without doubles.
      convert_any_layout<std::int32_t>(planar, planes, channels, channel, out,
                                       [](std::int32_t s) { return static_cast<float>(s) * 0x1p-31f; });
      break;
    case AV_SAMPLE_FMT_FLT:
      convert_any_layout<float>(planar, planes, channels, channel, out,
                                [](float s) { return finite_or_zero(s); });
      break;
    case AV_SAMPLE_FMT_DBL:
      // Narrowed first and tested afterwards, so a finite double beyond float's range, such as
      // 1e300, becomes infinite and then 0.0.
      convert_any_layout<double>(planar, planes, channels, channel, out, [](double s) {
        return finite_or_zero(static_cast<float>(s));
      });
      break;
    default:
      break;
  }
}

}  // namespace sound_app::audio
