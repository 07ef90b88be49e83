/*
 * Resizes an image in two passes with weights worked out beforehand. lanczos_taps lists for one
 * axis which input pixels each output pixel reads; resample applies the horizontal list to the
 * source rows and the vertical list to what comes out, which costs the sum of both filter widths
 * per pixel and not their product. The lists must be made for the source's own width and height,
 * as resample does not check their indexes.
 */
#include "widgets/logo/logo_resample.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui::logo {
namespace {

constexpr double kLobes = 3;
// Below this the weights cancel out and the pixel reads nothing (2⁻²³).
constexpr double kSmallestSum = 1.0 / (1 << 23);

}  // namespace

double lanczos3(double x) {
  // The formula below divides by x², so 0 needs its own answer.
  if (x == 0) return 1;
  if (std::abs(x) >= kLobes) return 0;
  const double px = std::numbers::pi * x;
  return kLobes * std::sin(px) * std::sin(px / kLobes) / (px * px);
}

AxisTaps lanczos_taps(std::uint32_t output_count, AxisFraming framing, std::uint32_t input_count) {
  // Shrinking widens the filter so that the pixels between two output centres count too: from 1024
  // to 32 the scale is 1/32, the support 32 and the reach 96 input pixels to each side.
  const double support = std::max(1.0, 1.0 / framing.scale);
  AxisTaps axis;
  axis.starts.reserve(output_count + 1);
  std::vector<double> weights;
  for (std::uint32_t i = 0; i < output_count; ++i) {
    axis.starts.push_back(axis.taps.size());
    // Pixel centres lie at index + 0.5: at scale 1/32 without shift, output pixel 0 is centred at
    // input 16.
    const double centre = (i + 0.5 - framing.shift) / framing.scale;
    const auto first = static_cast<std::int64_t>(std::floor(centre - kLobes * support));
    const auto last = static_cast<std::int64_t>(std::ceil(centre + kLobes * support));
    weights.clear();
    double sum = 0;
    for (std::int64_t j = first; j <= last; ++j) {
      weights.push_back(lanczos3((static_cast<double>(j) + 0.5 - centre) / support));
      sum += weights.back();
    }
    // The start is already stored, so skipping here leaves the pixel an empty range and it stays
    // transparent.
    if (std::abs(sum) < kSmallestSum) continue;
    // Near the border `first` can be negative, hence the signed indexes. The sum still includes
    // the dropped positions, so an edge pixel fades and is not scaled back up.
    for (std::int64_t j = std::max<std::int64_t>(first, 0); j <= std::min<std::int64_t>(last, input_count - 1); ++j) {
      const double weight = weights[static_cast<std::size_t>(j - first)];
      if (weight != 0) axis.taps.push_back({static_cast<std::uint32_t>(j), static_cast<float>(weight / sum)});
    }
  }
  // One start more than there are output pixels gives the last one an end too; resample reads the
  // output size from this count.
  axis.starts.push_back(axis.taps.size());
  return axis;
}

FloatPixels resample(const FloatPixels& source, const AxisTaps& horizontal, const AxisTaps& vertical) {
  const auto out_width = static_cast<std::uint32_t>(horizontal.starts.size() - 1);
  const auto out_height = static_cast<std::uint32_t>(vertical.starts.size() - 1);

  FloatPixels rows(out_width, source.height);
  for (std::uint32_t y = 0; y < source.height; ++y) {
    for (std::uint32_t x = 0; x < out_width; ++x) {
      float r = 0, g = 0, b = 0, a = 0;
      for (std::size_t t = horizontal.starts[x]; t < horizontal.starts[x + 1]; ++t) {
        const auto [index, weight] = horizontal.taps[t];
        const float* in = source.at(index, y);
        r += weight * in[0];
        g += weight * in[1];
        b += weight * in[2];
        a += weight * in[3];
      }
      float* out = rows.at(x, y);
      out[0] = r;
      out[1] = g;
      out[2] = b;
      out[3] = a;
    }
  }

  FloatPixels result(out_width, out_height);
  const std::size_t row_floats = static_cast<std::size_t>(out_width) * 4;
  for (std::uint32_t y = 0; y < out_height; ++y) {
    float* out = result.at(0, y);
    for (std::size_t t = vertical.starts[y]; t < vertical.starts[y + 1]; ++t) {
      const auto [index, weight] = vertical.taps[t];
      const float* in = rows.at(0, index);
      // One weight holds for the whole row, so rows are added up float by float onto a result that
      // starts at zero.
      for (std::size_t k = 0; k < row_floats; ++k) out[k] += weight * in[k];
    }
  }
  return result;
}

}  // namespace ui::logo
