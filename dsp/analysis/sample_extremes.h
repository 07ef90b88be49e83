#pragma once

// The least and greatest sample of a run, NaN skipped.

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <span>

namespace sound_app::dsp {

struct SampleExtremes {
  // +inf and -inf for a run without a number.
  float low = std::numeric_limits<float>::infinity();
  float high = -std::numeric_limits<float>::infinity();

  bool has_number() const { return low <= high; }
};

namespace sample_extremes_detail {

using Lanes = float __attribute__((vector_size(16)));
constexpr std::size_t kLanes = sizeof(Lanes) / sizeof(float);

inline Lanes load(const float* at) {
  Lanes lanes;
  std::memcpy(&lanes, at, sizeof lanes);
  return lanes;
}

// v < low ? v : low and high < v ? v : high, lane by lane and one by one, keep the running
// value where v is NaN.
inline Lanes lower(Lanes v, Lanes low) { return v < low ? v : low; }
inline Lanes higher(Lanes v, Lanes high) { return high < v ? v : high; }
inline float lower(float v, float low) { return v < low ? v : low; }
inline float higher(float v, float high) { return high < v ? v : high; }

}  // namespace sample_extremes_detail

// Four lanes at a time in two pairs of running extremes, which every x86-64 and Arm processor
// does in one instruction each, so that a run is read at memory speed; inline, as columns of a
// sample or two call it for every column. A NaN compares false and leaves the running value; a
// minimum is exact whatever the order the samples are taken in.
inline SampleExtremes sample_extremes(std::span<const float> samples) {
  using namespace sample_extremes_detail;
  SampleExtremes extremes;
  const float* at = samples.data();
  const std::size_t count = samples.size();
  std::size_t i = 0;
  if (count >= 2 * kLanes) {
    // Lanes start from the empty run's extremes: a lane started from a NaN sample would keep it.
    Lanes low_a = Lanes{} + extremes.low, high_a = Lanes{} + extremes.high, low_b = low_a, high_b = high_a;
    for (; i + 2 * kLanes <= count; i += 2 * kLanes) {
      const Lanes a = load(at + i);
      const Lanes b = load(at + i + kLanes);
      low_a = lower(a, low_a);
      high_a = higher(a, high_a);
      low_b = lower(b, low_b);
      high_b = higher(b, high_b);
    }
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
      for (const float v : {low_a[lane], low_b[lane]}) extremes.low = lower(v, extremes.low);
      for (const float v : {high_a[lane], high_b[lane]}) extremes.high = higher(v, extremes.high);
    }
  }
  for (; i < count; ++i) {
    extremes.low = lower(at[i], extremes.low);
    extremes.high = higher(at[i], extremes.high);
  }
  return extremes;
}

}  // namespace sound_app::dsp
