#include "dsp/analysis/level_bytes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>

namespace sound_app::dsp {
namespace {

// Wider than any rounding between the squared modulus summed in single precision and the
// library's hypot, each within a few units of the last place.
constexpr double kClearance = 1e-6;

std::uint8_t magnitude_byte(float magnitude, float floor_db) {
  const float level = magnitude > 1e-8f ? 20.0f * std::log10(magnitude) : -160.0f;
  const float value = (level - floor_db) / -floor_db * 255.0f;
  return static_cast<std::uint8_t>(std::fmin(std::fmax(value, 0.0f), 255.0f));
}

// The least non-negative float modulus whose byte is at least `byte`, the bytes rising with
// the modulus.
float least_modulus_of(std::uint8_t byte, float scale, float floor_db) {
  std::uint32_t low = 0;
  std::uint32_t high = std::bit_cast<std::uint32_t>(std::numeric_limits<float>::infinity());
  while (low < high) {
    const std::uint32_t middle = low + (high - low) / 2;
    if (magnitude_byte(std::bit_cast<float>(middle) * scale, floor_db) >= byte) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return std::bit_cast<float>(low);
}

}  // namespace

std::uint8_t LevelBytes::exact(std::complex<float> bin, float scale, float floor_db) {
  return magnitude_byte(std::hypot(bin.real(), bin.imag()) * scale, floor_db);
}

LevelBytes::LevelBytes(float scale, float floor_db) : scale_(scale), floor_db_(floor_db) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // The least squared modulus of each byte (0 for byte 0, infinite past 255).
  std::array<float, 257> threshold{};
  threshold[256] = kInfinity;
  clear_below_[256] = kInfinity;
  for (int byte = 1; byte <= 255; ++byte) {
    const double modulus = least_modulus_of(static_cast<std::uint8_t>(byte), scale, floor_db);
    const double power = modulus * modulus;
    threshold[byte] = static_cast<float>(power);
    clear_above_[byte] = static_cast<float>(power * (1 + kClearance));
    clear_below_[byte] = static_cast<float>(power * (1 - kClearance));
  }
  // Thresholds out of order or not finite (a scale so small that bytes are skipped), or
  // closer than a bucket (a floor near 0 dB), leave every bin to the formula.
  const bool usable = std::is_sorted(threshold.begin() + 1, threshold.end(), std::less_equal<>()) &&
                      clear_below_[1] / 2 >= std::numeric_limits<float>::min() && std::isfinite(clear_above_[255]);
  if (!usable) return;
  const float lowest = clear_below_[1] / 2;
  const std::uint32_t first = bucket_of(lowest);
  std::vector<std::uint8_t> bytes;
  std::uint8_t byte = 0;
  for (std::uint32_t bucket = first; bucket <= bucket_of(clear_above_[255]); ++bucket) {
    const float start = std::bit_cast<float>(bucket << kBucketShift);
    const float next = std::bit_cast<float>((bucket + 1) << kBucketShift);
    while (byte < 255 && threshold[byte + 1] <= start) ++byte;
    if (byte < 255 && threshold[std::min(byte + 2, 256)] < next) return;
    bytes.push_back(byte);
  }
  for (std::size_t b = 0; b < threshold.size(); ++b) threshold_bits_[b] = std::bit_cast<std::uint32_t>(threshold[b]);
  lowest_ = lowest;
  highest_ = clear_above_[255];
  first_bucket_ = first;
  bucket_bytes_ = std::move(bytes);
}

}  // namespace sound_app::dsp
