#include "dsp/analysis/level_bytes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "base/wide_vectors.h"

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

#if ORV_WIDE_VECTORS
constexpr std::size_t kLanes = 8;
using Floats = float __attribute__((vector_size(4 * kLanes)));
using Words = std::int32_t __attribute__((vector_size(4 * kLanes)));
// A cast between the two keeps the bits (as std::bit_cast would, which as a function taking
// vectors by value draws an ABI warning); __builtin_convertvector converts the values.

// The low bytes of eight words, as one word of eight bytes in bin order: the words hold the
// bins 0, 1, 4, 5, 2, 3, 6, 7.
[[gnu::always_inline]] inline std::uint64_t low_bytes_in_bin_order(const Words& words) {
  using WordBytes = std::uint8_t __attribute__((vector_size(4 * kLanes)));
  using Bytes = std::uint8_t __attribute__((vector_size(kLanes)));
  const auto bytes = WordBytes(words);
  const Bytes low = __builtin_shufflevector(bytes, bytes, 0, 4, 16, 20, 8, 12, 24, 28);
  std::uint64_t packed;
  std::memcpy(&packed, &low, sizeof packed);
  return packed;
}

// Bit k set where byte k is 0xff (each byte 0 or 0xff): the multiplication gathers one bit
// of each byte into the top byte, the bits distinct so that no sum carries.
constexpr std::uint64_t byte_flags(std::uint64_t bytes) {
  return ((bytes & 0x8040201008040201) * 0x0101010101010101) >> 56;
}

// A byte value this close to a whole number, or closer, is left to the thresholds. Where the
// fast form is taken (at most 16 bytes an octave of power, a floor of −48 dB or below) its
// value is within 5e-4 of the formula's: 2e-4 its own roundings, 4e-5 the polynomial's, 2e-4
// the formula's roundings.
constexpr float kWholeMargin = 0.004f;
constexpr float kSteepestPerOctave = 16.0f;

// What the fast form needs of a LevelBytes.
struct Slope {
  float lowest;   // quiet bins below it
  float highest;  // bins from it on left to the thresholds
  float per_octave;
  float offset;
};

// The bytes of the bins in whole blocks, with those the fast form leaves to `level_of`;
// returns how many bins it took.
ORV_WIDE_VECTOR_CODE std::size_t write_wide(const LevelBytes& level_of, Slope slope,
                                            std::span<const std::complex<float>> bins,
                                            std::span<std::uint8_t> bytes) {
  const std::size_t count = std::min(bins.size(), bytes.size());
  const float* values = reinterpret_cast<const float*>(bins.data());
  const float lowest = slope.lowest;
  const float highest = slope.per_octave <= kSteepestPerOctave ? slope.highest : -std::numeric_limits<float>::infinity();
  const float per_octave = slope.per_octave;
  const float per_natural = slope.per_octave * 1.44269504f;
  const float offset = slope.offset;
  // The bins are taken in blocks of 64, the lanes left to the scalar form collected in one
  // word: a branch for each group of lanes would be guessed wrong too often.
  constexpr std::size_t kBlock = 64;
  std::size_t i = 0;
  for (; i + kBlock <= count; i += kBlock) {
    std::uint64_t unclear_lanes = 0;
    for (std::size_t group = 0; group < kBlock; group += kLanes) {
      Floats first;
      Floats second;
      std::memcpy(&first, values + 2 * (i + group), sizeof first);
      std::memcpy(&second, values + 2 * (i + group) + kLanes, sizeof second);
      first *= first;
      second *= second;
      // Squared moduli within each half: bins 0, 1, 4, 5, then 2, 3, 6, 7.
      const Floats power = __builtin_shufflevector(first, second, 0, 2, 8, 10, 4, 6, 12, 14) +
                           __builtin_shufflevector(first, second, 1, 3, 9, 11, 5, 7, 13, 15);
      // Quiet bins are lifted as in the scalar form, which puts their value a step below 1; a
      // NaN is lifted too and then left to the scalar form.
      const Floats lifted = power > lowest ? power : lowest;
      // log2 = exponent + ln(mantissa) / ln 2, the mantissa taken in [√½, √2).
      const Words shifted = Words(lifted) - 0x3f3504f3;
      const Floats exponent = __builtin_convertvector(shifted >> 23, Floats);
      const Floats mantissa = Floats((shifted & 0x007fffff) + 0x3f3504f3);
      // ln(1 + x) for x in [√½ − 1, √2 − 1] within 2e-6: x + x²·q(x), q fitted to the least
      // maximum error.
      const Floats x = mantissa - 1.0f;
      Floats q = x * -1.4106510046e-1f + 2.2070984910e-1f;
      q = q * x - 2.5458831410e-1f;
      q = q * x + 3.3262332709e-1f;
      q = q * x - 4.9987510613e-1f;
      const Floats value = exponent * per_octave + (x + x * x * q) * per_natural + offset;
      // From 0.5 up every value below 1 gives byte 0, and to 255.5 every value from 255 gives 255.
      Floats clamped = value > 0.5f ? value : 0.5f;
      clamped = clamped < 255.5f ? clamped : 255.5f;
      const Words whole = __builtin_convertvector(clamped, Words);
      const Floats fraction = clamped - __builtin_convertvector(whole, Floats) - 0.5f;
      const Floats distance = Floats(Words(fraction) & 0x7fffffff);
      const Words unclear = (distance > 0.5f - kWholeMargin) | ~(power < highest);
      const std::uint64_t packed = low_bytes_in_bin_order(whole);
      std::memcpy(bytes.data() + i + group, &packed, sizeof packed);
      unclear_lanes |= byte_flags(low_bytes_in_bin_order(unclear)) << group;
    }
    for (; unclear_lanes != 0; unclear_lanes &= unclear_lanes - 1) {
      const std::size_t lane = i + static_cast<std::size_t>(std::countr_zero(unclear_lanes));
      bytes[lane] = level_of(bins[lane]);
    }
  }
  return i;
}
#endif

}  // namespace

std::uint8_t LevelBytes::exact(std::complex<float> bin, float scale, float floor_db) {
  return magnitude_byte(std::hypot(bin.real(), bin.imag()) * scale, floor_db);
}

void LevelBytes::write(std::span<const std::complex<float>> bins, std::span<std::uint8_t> bytes) const {
  const std::size_t count = std::min(bins.size(), bytes.size());
  std::size_t i = 0;
#if ORV_WIDE_VECTORS
  if (base::wide_vectors_supported()) i = write_wide(*this, {lowest_, highest_, per_octave_, offset_}, bins, bytes);
#endif
  for (; i < count; ++i) bytes[i] = (*this)(bins[i]);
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
  const double per_db = 255.0 / -static_cast<double>(floor_db);
  per_octave_ = static_cast<float>(10.0 * std::log10(2.0) * per_db);
  offset_ = static_cast<float>((20.0 * std::log10(static_cast<double>(scale)) - floor_db) * per_db);
}

}  // namespace sound_app::dsp
