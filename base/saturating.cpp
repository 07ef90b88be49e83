#include "base/saturating.h"

namespace base {

float narrow_to_f32(double value) {
  constexpr double largest = std::numeric_limits<float>::max();
  // Halfway between FLT_MAX and 2^128; a tie rounds to the even 2^128, which is
  // out of range, so the halfway value itself becomes an infinity.
  constexpr double halfway_past_largest = 0x1p128 - 0x1p103;
  const double magnitude = std::fabs(value);
  if (magnitude <= largest || std::isnan(value)) {
    return static_cast<float>(value);
  }
  const float sign = std::signbit(value) ? -1.0f : 1.0f;
  if (magnitude < halfway_past_largest) {
    return sign * std::numeric_limits<float>::max();
  }
  return sign * std::numeric_limits<float>::infinity();
}

}  // namespace base
