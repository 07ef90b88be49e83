#pragma once

// Conversions between number types that never overflow and never hit undefined
// behaviour: out-of-range values stop at the nearest end of the target type.
//
//   saturating_truncate<std::int32_t>(2147483648.0f) == 2147483647
//   saturating_round<std::uint8_t>(-3.5) == 0, saturating_round<int>(2.5) == 3
//   narrow_to_f32(1e39) == +inf
//
// A NaN becomes 0 as an integer. Rounding goes half away from zero.

#include <cmath>
#include <concepts>
#include <limits>

namespace base {

namespace detail {

// `whole` holds an integer value (or an infinity); clamps it into T.
template <std::integral T, std::floating_point F>
T clamp_whole(F whole) {
  if (std::isnan(whole)) {
    return 0;
  }
  // Both ends are powers of two (or 0) and so exact in F: the lowest value of T,
  // and one past the largest.
  constexpr F lowest = static_cast<F>(std::numeric_limits<T>::lowest());
  constexpr F past_max = static_cast<F>(std::numeric_limits<T>::max() / 2 + 1) * 2;
  if (whole < lowest) {
    return std::numeric_limits<T>::lowest();
  }
  if (whole >= past_max) {
    return std::numeric_limits<T>::max();
  }
  return static_cast<T>(whole);
}

}  // namespace detail

// Drops the fraction (towards zero), then clamps into T.
template <std::integral T, std::floating_point F>
  requires(!std::same_as<T, bool>)
T saturating_truncate(F value) {
  return detail::clamp_whole<T>(std::trunc(value));
}

// Rounds to the nearest integer, halves away from zero, then clamps into T.
template <std::integral T, std::floating_point F>
  requires(!std::same_as<T, bool>)
T saturating_round(F value) {
  return detail::clamp_whole<T>(std::round(value));
}

// The float nearest to `value`: magnitudes that round to FLT_MAX give FLT_MAX with
// the sign, larger ones an infinity of their sign; NaN stays NaN.
float narrow_to_f32(double value);

}  // namespace base
